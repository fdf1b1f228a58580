#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehavior-
# Sanitizer, libFuzzer) and runs each for a bounded time from its seed
# corpus. Fails when a target finds a crash, a leak, a sanitizer report or a
# broken promise (more than one message, an output named after a failure...).
#
#   fuzz/run.sh                  every target of fuzz/CMakeLists.txt's list
#   fuzz/run.sh description      only the named targets
#
# Environment:
#   FUZZ_SECONDS        seconds per target (default 30, or FUZZ_TOTAL_SECONDS
#                       split evenly over the targets when that is set)
#   FUZZ_TOTAL_SECONDS  seconds for all targets together (CI's budget), at
#                       least FUZZ_MIN_SECONDS (default 10) per target
#   FUZZ_JOBS           parallel fuzzing processes per target (default 1)
#   BUILD_DIR           build folder (default build-fuzz)
#   FUZZ_WORK           where new inputs, crash files and each target's log go
#                       (default BUILD_DIR/fuzz-work); the seed corpora in
#                       fuzz/corpus are only read
#   OVRIN_THREADS       threads of the evaluator (default 2)
#
# Each target's output goes to FUZZ_WORK/<target>/fuzz.log; one summary line
# is printed when it passes, the whole log when it fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
jobs=${FUZZ_JOBS:-1}
work=${FUZZ_WORK:-$build/fuzz-work}

cc=$(command -v clang || true)
cxx=$(command -v clang++ || true)
if [ -z "$cc" ] || [ -z "$cxx" ]; then
  echo "fuzz/run.sh: clang and clang++ are needed" >&2
  exit 1
fi

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DOVRIN_WERROR=$werror \
  -DOVRIN_FUZZ=ON -DOVRIN_BUILD_TESTS=OFF -DOVRIN_BUILD_BENCH=OFF -DOVRIN_SCILAB=OFF
targets=("$@")
[ ${#targets[@]} -eq 0 ] && mapfile -t targets < "$build/fuzz/targets.txt"
cmake --build "$build" --target "${targets[@]/#/fuzz_}" -- --quiet

if [ -n "${FUZZ_SECONDS:-}" ]; then
  seconds=$FUZZ_SECONDS
elif [ -n "${FUZZ_TOTAL_SECONDS:-}" ]; then
  seconds=$((FUZZ_TOTAL_SECONDS / ${#targets[@]}))
  [ "$seconds" -lt "${FUZZ_MIN_SECONDS:-10}" ] && seconds=${FUZZ_MIN_SECONDS:-10}
else
  seconds=30
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
# Two threads per evaluation: the threaded evaluator is exercised, and runs
# stay fast on a machine of many cores.
export OVRIN_THREADS=${OVRIN_THREADS:-2}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/new" "$work/$t/artifacts"
  log=$work/$t/fuzz.log
  parallel=()
  [ "$jobs" -gt 1 ] && parallel=(-fork="$jobs")
  seeds=()
  if [ -d "$root/fuzz/corpus/$t" ]; then
    seeds=("$root/fuzz/corpus/$t")
  else
    echo "fuzz_$t: no seeds in fuzz/corpus/$t/: starting from nothing"
  fi
  # New inputs go to the scratch folder; the seed corpus is read only. Run
  # from the scratch folder, where libFuzzer leaves its own files.
  if (cd "$work/$t" && "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 \
      -rss_limit_mb=2560 -max_len=65536 -print_final_stats=1 "${parallel[@]}" \
      -artifact_prefix="$work/$t/artifacts/" "$work/$t/new" "${seeds[@]}") >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)
    echo "fuzz_$t: passed, ${seconds}s, ${runs:-?} runs; ${done_line:-no final stats}"
  else
    cat "$log" >&2
    echo "fuzz_$t FAILED after at most ${seconds}s: log above ($log), inputs in $work/$t/artifacts/" >&2
    status=1
  fi
done
exit $status
