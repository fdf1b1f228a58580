#!/usr/bin/env bash
# Installs what is missing, builds ovrin and runs the demo on the embedded host:
# the tipper system evaluated on an 11 x 11 grid of its inputs, and a plot of its
# membership functions and output surface (tipper.svg, and tipper.png when
# rsvg-convert is there) written to build/demo/ (DEMO_OUT: another folder).
# Needs only the build packages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${BUILD_DIR:-$root/build}
echo "== building the ovrin command in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target ovrin_cli -- --quiet
ovrin=$build/cli/ovrin
out=${DEMO_OUT:-$build/demo}
mkdir -p "$out"

echo "== ovrin eval examples/tipper.json --grid 11 --header"
"$ovrin" eval "$root/examples/tipper.json" --grid 11 --header
"$ovrin" plot "$root/examples/tipper.json" -o "$out/tipper.svg"
if command -v rsvg-convert >/dev/null; then
  rsvg-convert "$out/tipper.svg" -o "$out/tipper.png"
  echo "== wrote $out/tipper.svg and $out/tipper.png"
else
  echo "== wrote $out/tipper.svg"
fi
