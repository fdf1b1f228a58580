#!/usr/bin/env bash
# The training page in docs/: a two-input surface, z = sin(2x) + y^2/2 on a
# grid of [0, 2]^2, learnt by a 3 x 3 gbellmf grid from 11 x 11 samples and
# checked on the 10 x 10 cell midpoints; `ovrin train --plot` draws the
# errors and step size of every epoch and the terms before and after.
#   scripts/training_example.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ovrin=${1:-$root/build}/cli/ovrin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
surface() {  # last index, offset: points offset + 0.2 i per axis; one sample a row, x, y, z
  awk -v n="$1" -v o="$2" 'BEGIN { for (i = 0; i <= n; i++) for (j = 0; j <= n; j++) {
    x = o + 2 * i / 10; y = o + 2 * j / 10; printf "%.17g,%.17g,%.17g\n", x, y, sin(2 * x) + y * y / 2 } }'
}
surface 10 0 > "$work/train.csv"
surface 9 0.1 > "$work/check.csv"
"$ovrin" genfis "$work/train.csv" --mfs 3 -o "$work/surface.json"
"$ovrin" train "$work/surface.json" "$work/train.csv" --epochs 60 --validation "$work/check.csv" \
  -o "$work/trained.json" --plot "$root/docs/training_example.svg"
echo "wrote $root/docs/training_example.svg"
