#!/usr/bin/env bash
# Writes the golden outputs of the example systems with the ovrin command:
# every input on an 11-point grid over its range, each row holding the
# sample's inputs, the outputs and the firing strength of every rule.
#
#   examples/golden/generate.sh [path/to/ovrin]     (default build/cli/ovrin)
#
# The tests replay these files through the command, the embedded host and
# direct calls of flsengine_; regenerate them only when a change of results
# is intended, and say so in the commit.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
ovrin=${1:-$root/build/cli/ovrin}
for system in tipper sugeno controller25; do
  "$ovrin" eval "$root/examples/$system.json" --grid 11 --firing --header \
    -o "$root/examples/golden/$system.csv"
done
