#!/usr/bin/env bash
# Throughput and peak memory of ovrin eval on the tipper, streamed from a
# generator (the samples are never stored), through one process and through
# the GNU parallel recipe, for growing sample counts: the peak of a process
# stays that of one chunk whatever the input's size.
#
#   bench/scaleout/stream_bench.sh [OVRIN [SYSTEM]]
#
# OVRIN defaults to build/cli/ovrin, SYSTEM to examples/tipper.json.
# Environment: SIZES (default "100000 1000000 10000000"), JOBS (parallel
# jobs, default the number of cores), BLOCK (parallel's --block, default
# 1M). Each parallel job runs with OVRIN_THREADS=1, one process per core.
# Needs GNU parallel and GNU time (/usr/bin/time, Debian package time).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
ovrin=$(realpath "${1:-$root/build/cli/ovrin}")
system=$(realpath "${2:-$root/examples/tipper.json}")
sizes=${SIZES:-"100000 1000000 10000000"}
jobs=${JOBS:-$(nproc)}
block=${BLOCK:-1M}

for tool in /usr/bin/time parallel; do
  command -v "$tool" >/dev/null || { echo "stream_bench: $tool is missing" >&2; exit 1; }
done
[ -x "$ovrin" ] || { echo "stream_bench: no ovrin command at $ovrin" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# n samples of the two inputs over [0, 10], the same for every run.
samples() {
  awk -v n="$1" 'BEGIN { srand(42); for (i = 0; i < n; i++) printf "%.3f,%.3f\n", 10 * rand(), 10 * rand() }'
}

# field NAME FILE: a value of /usr/bin/time -v's report.
field() { sed -n "s/^[[:space:]]*$1: //p" "$2"; }

# Wall-clock "h:mm:ss" or "m:ss.ss" as seconds.
seconds() { awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }' <<<"$1"; }

report() {  # report N LABEL TIME_FILE PEAK_KB CHECKSUM
  local elapsed
  elapsed=$(seconds "$(field 'Elapsed (wall clock) time (h:mm:ss or m:ss)' "$3")")
  awk -v n="$1" -v label="$2" -v s="$elapsed" -v kb="$4" -v sum="$5" 'BEGIN {
    printf "%10d  %-28s %9.2f %12.0f %14.1f  %s\n", n, label, s, n / s, kb / 1024, sum }'
}

echo "ovrin eval $(basename "$system") -, $(nproc) cores; parallel: -j $jobs --block $block"
printf "%10s  %-28s %9s %12s %14s  %s\n" samples run seconds samples/s "peak RSS MB" "output cksum"
for n in $sizes; do
  samples "$n" | /usr/bin/time -v -o "$work/one.time" "$ovrin" eval "$system" - |
    cksum > "$work/one.sum"
  report "$n" "one process" "$work/one.time" "$(field 'Maximum resident set size (kbytes)' "$work/one.time")" \
    "$(cut -d' ' -f1 "$work/one.sum")"

  # Every job appends its own peak; the largest is one ovrin process's.
  : > "$work/jobs.peak"
  samples "$n" |
    OVRIN_THREADS=1 /usr/bin/time -v -o "$work/parallel.time" \
      parallel --pipe --keep-order --block "$block" -j "$jobs" --halt now,fail=1 \
      /usr/bin/time -f %M -a -o "$work/jobs.peak" "$ovrin" eval "$system" - |
    cksum > "$work/parallel.sum"
  job_peak=$(sort -n "$work/jobs.peak" | tail -n 1)
  report "$n" "parallel, largest job" "$work/parallel.time" "$job_peak" \
    "$(cut -d' ' -f1 "$work/parallel.sum")"
  report "$n" "parallel, largest in tree" "$work/parallel.time" \
    "$(field 'Maximum resident set size (kbytes)' "$work/parallel.time")" \
    "$(wc -l < "$work/jobs.peak") jobs"
  if ! cmp -s "$work/one.sum" "$work/parallel.sum"; then
    echo "stream_bench: the parallel output differs from one process's" >&2
    exit 1
  fi
done
