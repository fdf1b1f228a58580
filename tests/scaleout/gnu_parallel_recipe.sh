#!/usr/bin/env bash
# The GNU parallel recipes: a CSV cut into blocks of whole lines (a file with
# --pipe-part, a stream with --pipe), each block evaluated by its own ovrin
# process, the rows put back in the input's order (--keep-order). Also
# through -S, the form used for several hosts, here with the local host only
# (":", no ssh).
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

# A file: --pipe-part gives each job its own byte range of the file.
parallel --pipe-part -a big.csv --keep-order --block 64k --halt soon,fail=1 --joblog local.jobs \
  ovrin eval tipper.json - > local.csv
check local

# (--basefile, which copies the system to remote hosts, has nothing to do here.)
parallel --pipe-part -a big.csv --keep-order --block 64k --halt soon,fail=1 --joblog hosts.jobs -S 2/: \
  ovrin eval tipper.json - > hosts.csv
check hosts

# A stream: parallel feeds every job's input itself (--pipe).
cat big.csv | parallel --pipe --keep-order --block 64k --halt now,fail=1 --joblog stream.jobs \
  ovrin eval tipper.json - > stream.csv
check stream

# A malformed line fails the run, and the run ends on every machine size: on
# two processors, with more blocks waiting than job slots, it must not wait
# for a job whose input never comes. From a file, the message names the line
# (counted from the start of its block).
sed '20000s/.*/1,x/' big.csv > bad.csv
ends_failing() {  # ends_failing LABEL COMMAND...: fails, and within 120 s
  local status=0
  timeout 120 "${@:2}" > bad_out.csv 2> bad_err.txt || status=$?
  if [ "$status" -eq 0 ]; then
    echo "FAIL: $1: a malformed line did not fail the run"
    fail=1
  elif [ "$status" -eq 124 ]; then
    echo "FAIL: $1: the failing run did not end within 120 s"
    fail=1
  fi
  echo "$1: status $status, $(wc -l < bad_out.csv) rows left"
}
# Two processors of this process's own (nproc may already say 2), then all.
allowed=$(awk '/^Cpus_allowed_list/ {print $2}' /proc/self/status)
two=$(echo "$allowed" | tr ',' '\n' | awk -F- '{for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c}' |
      head -2 | paste -sd,)
for cpus in "$two" "$allowed"; do
  ends_failing "file on processors $cpus" taskset -c "$cpus" \
    parallel --pipe-part -a bad.csv --keep-order --block 16k --halt soon,fail=1 \
    ovrin eval tipper.json -
  if ! grep -q 'value 2 is not a number: "x"' bad_err.txt; then
    echo "FAIL: file on processors $cpus: the malformed line's message is missing:"
    cat bad_err.txt
    fail=1
  fi
  ends_failing "stream on processors $cpus" taskset -c "$cpus" \
    parallel --pipe --keep-order --block 16k --halt now,fail=1 \
    ovrin eval tipper.json - < bad.csv
done
exit $fail
