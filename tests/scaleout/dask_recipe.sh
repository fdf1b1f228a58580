#!/usr/bin/env bash
# The Dask recipe: a CSV cut into part files, a LocalCluster of two worker
# processes running ovrin eval on each part, the parts' rows written in the
# parts' order.
#
#   dask_recipe.sh OVRIN SYSTEM DASK_EVAL_SCRIPT
set -euo pipefail
ovrin=$(realpath "$1")
system=$(realpath "$2")
script=$(realpath "$3")

# Debian's python3 has the Debian Dask packages; a python3 earlier on the
# PATH (a virtual environment, pyenv) may not.
python=""
for candidate in "${OVRIN_PYTHON:-}" /usr/bin/python3 python3; do
  [ -n "$candidate" ] || continue
  if "$candidate" -c 'import dask.distributed' >/dev/null 2>&1; then
    python=$candidate
    break
  fi
done
if [ -z "$python" ]; then
  echo "Dask distributed is not installed (Debian packages python3-dask, python3-distributed): skipped"
  exit 77
fi
source "$(dirname "$0")/samples.sh"

enter_work_folder "$ovrin" "$system"

tipper_samples 25013 > big.csv
ovrin eval tipper.json big.csv --header --firing > single.csv
[ "$(wc -l < single.csv)" -eq 25014 ]

# Parts of 6000 lines: the first starts with the names line, the last is
# short; part-0000 .. part-0004 sort in their order.
split -l 6000 -a 4 -d --additional-suffix=.csv big.csv part-
[ "$(ls part-*.csv | wc -l)" -eq 5 ]

fail=0
# Options after -- go to every ovrin eval; the line of names stays first only.
"$python" "$script" tipper.json part-*.csv -o dask.csv --workers 2 -- --header --firing
if ! cmp -s single.csv dask.csv; then
  echo "FAIL: the combined rows differ from one process's"
  cmp single.csv dask.csv || true
  fail=1
fi
echo "dask: $(wc -l < dask.csv) rows from 5 parts"
leftovers=$(ls | grep -c '\.rows$' || true)
if [ "$leftovers" -ne 0 ]; then
  echo "FAIL: $leftovers part outputs left behind"
  fail=1
fi

# A malformed line in part-0003: the rows before it are written, its message
# names the part and the line, the exit status is 1.
mkdir bad
cp part-*.csv bad/
sed -i '100s/.*/1,x/' bad/part-0003.csv
status=0
"$python" "$script" tipper.json bad/part-*.csv -o bad.csv --workers 2 2> bad_err.txt || status=$?
if [ "$status" -ne 1 ]; then
  echo "FAIL: a malformed line gave exit status $status"
  fail=1
fi
if ! grep -q 'part-0003.csv:100: value 2 is not a number: "x"' bad_err.txt; then
  echo "FAIL: the malformed line's message is missing:"
  cat bad_err.txt
  fail=1
fi
# Before it: 5999 + 6000 + 6000 + 99 rows.
ovrin eval tipper.json big.csv > plain.csv
if ! head -n 18098 plain.csv | cmp -s - bad.csv; then
  echo "FAIL: the rows before the malformed line are not those of one process"
  fail=1
fi
exit $fail
