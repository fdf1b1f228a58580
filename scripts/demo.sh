#!/usr/bin/env bash
# Installs what is missing, builds ovrin and runs the demo on the embedded host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target ovrin_cli >/dev/null
"$build/cli/ovrin" demo
