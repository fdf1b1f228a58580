#!/usr/bin/env bash
# Installs what is missing, builds ovrin and runs every test.
#
#   scripts/test.sh              the whole suite (unit, embedded host, Scilab,
#                                command line, formats, install, scale-out)
#   scripts/test.sh --sanitize   the same tests built with AddressSanitizer and
#                                UndefinedBehaviorSanitizer (Scilab scripts
#                                excluded: an instrumented library cannot load
#                                into Scilab)
#
# Every part the suite promises is configured explicitly (OVRIN_FULL_SUITE):
# a missing one stops the configuration, a label below without tests fails,
# and so does any test that did not run (skipped, exit status 77, disabled).
# Environment: BUILD_DIR (default build, or build-sanitize), JOBS (default:
# the number of processors), OVRIN_TEST_TIMEOUT (seconds per test that sets
# none of its own, default 300).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --all

sanitize=OFF
build=${BUILD_DIR:-$root/build}
# Labels that must have tests.
labels=(scilab scilab_bridge scaleout install header peers octave learn codegen)
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=ON
  build=${BUILD_DIR:-$root/build-sanitize}
  labels=(scilab_bridge scaleout install header peers octave learn codegen)
fi
jobs=${JOBS:-$(nproc)}
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOVRIN_FULL_SUITE=ON -DOVRIN_SCILAB=ON -DOVRIN_SCILAB_HELP=ON -DOVRIN_BUILD_TESTS=ON -DOVRIN_BUILD_BENCH=ON \
  -DOVRIN_SANITIZE=$sanitize -DOVRIN_WERROR=$werror
# Ninja prints only the commands that fail and what the compiler says.
echo "test.sh: building into $build ($jobs jobs)"
cmake --build "$build" -j "$jobs" -- --quiet
echo "test.sh: running the tests ($jobs at a time)"

for label in "${labels[@]}"; do
  count=$(ctest --test-dir "$build" -N -L "^$label\$" | sed -n 's/^Total Tests: //p')
  if [ "${count:-0}" -eq 0 ]; then
    echo "test.sh: no test has the label '$label'" >&2
    exit 1
  fi
done

# The whole output goes to ctest.log; the terminal gets everything but the
# lines of tests that start and pass: failures with their output, tests that
# did not run, the summary.
log=$build/ctest.log
status=0
ctest --test-dir "$build" -j "$jobs" --output-on-failure --no-tests=error \
  --timeout "${OVRIN_TEST_TIMEOUT:-300}" 2>&1 | tee "$log" |
  grep --line-buffered -v -E '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$' ||
  status=${PIPESTATUS[0]}
if grep -q "^The following tests did not run:" "$log"; then
  echo "test.sh: the full suite runs every test; these did not:" >&2
  sed -n '/^The following tests did not run:/,/^$/p' "$log" >&2
  status=1
fi
exit $status
