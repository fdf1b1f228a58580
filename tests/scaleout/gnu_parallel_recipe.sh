#!/usr/bin/env bash
# The GNU parallel recipe: a CSV cut into blocks of whole lines (--pipe),
# each block evaluated by its own ovrin process, the rows put back in the
# input's order (--keep-order). Also through -S, the form used for several
# hosts, here with the local host only (":", no ssh).
#
#   gnu_parallel_recipe.sh OVRIN SYSTEM
set -euo pipefail
ovrin=$(realpath "$1")
system=$(realpath "$2")
if ! command -v parallel >/dev/null; then
  echo "GNU parallel is not installed (Debian package parallel): skipped"
  exit 77
fi
source "$(dirname "$0")/samples.sh"

# The commands below are the README's, word for word: ovrin on the PATH,
# the system and the samples in the current folder.
enter_work_folder "$ovrin" "$system"

tipper_samples 30011 > big.csv
ovrin eval tipper.json big.csv > single.csv
[ "$(wc -l < single.csv)" -eq 30011 ]

fail=0
check() {  # check NAME: NAME.csv equals single.csv, from more than one job
  if ! cmp -s single.csv "$1.csv"; then
    echo "FAIL: $1: the combined rows differ from one process's"
    cmp single.csv "$1.csv" || true
    fail=1
  fi
  local jobs=$(($(wc -l < "$1.jobs") - 1))
  if [ "$jobs" -lt 3 ]; then
    echo "FAIL: $1: $jobs jobs; the input was not split"
    fail=1
  fi
  echo "$1: $jobs jobs, $(wc -l < "$1.csv") rows"
}

parallel --pipe --keep-order --block 64k --halt soon,fail=1 --joblog local.jobs \
  ovrin eval tipper.json - < big.csv > local.csv
check local

# (--basefile, which copies the system to remote hosts, has nothing to do here.)
parallel --pipe --keep-order --block 64k --halt soon,fail=1 --joblog hosts.jobs -S 2/: \
  ovrin eval tipper.json - < big.csv > hosts.csv
check hosts

# A malformed line fails the run, with its message (the line counted from
# the start of its block).
sed '20000s/.*/1,x/' big.csv > bad.csv
if parallel --pipe --keep-order --block 64k --halt soon,fail=1 \
     ovrin eval tipper.json - < bad.csv > bad_out.csv 2> bad_err.txt; then
  echo "FAIL: a malformed line did not fail the run"
  fail=1
fi
if ! grep -q 'value 2 is not a number: "x"' bad_err.txt; then
  echo "FAIL: the malformed line's message is missing:"
  cat bad_err.txt
  fail=1
fi
exit $fail
