#!/usr/bin/env bash
# Installs what is missing, builds ovrin and runs every test.
#
#   scripts/test.sh              the whole suite (unit, embedded host, Scilab,
#                                command line, formats)
#   scripts/test.sh --sanitize   the same tests built with AddressSanitizer and
#                                UndefinedBehaviorSanitizer (Scilab tests excluded:
#                                an instrumented library cannot load into Scilab)
# Environment: BUILD_DIR (default build, or build-sanitize), JOBS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --all

sanitize=OFF
build=${BUILD_DIR:-$root/build}
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=ON
  build=${BUILD_DIR:-$root/build-sanitize}
fi
jobs=${JOBS:-$(nproc)}
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOVRIN_SANITIZE=$sanitize -DOVRIN_WERROR=$werror
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600
