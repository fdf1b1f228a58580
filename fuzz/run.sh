#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehavior-
# Sanitizer, libFuzzer) and runs each for a bounded time from its seed
# corpus. Fails when a target finds a crash, a leak, a sanitizer report or a
# broken promise (more than one message, an output named after a failure...).
#
#   fuzz/run.sh                  every target, FUZZ_SECONDS each
#   fuzz/run.sh description      only the named targets
#
# Environment:
#   FUZZ_SECONDS   seconds per target (default 30)
#   FUZZ_JOBS      parallel fuzzing processes per target (default 1)
#   BUILD_DIR      build folder (default build-fuzz)
#   FUZZ_WORK      where new inputs and crash files go (default BUILD_DIR/fuzz-work);
#                  the seed corpora in fuzz/corpus are only read
#   OVRIN_THREADS  threads of the evaluator (default 2)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-30}
jobs=${FUZZ_JOBS:-1}
work=${FUZZ_WORK:-$build/fuzz-work}
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(description host_functions blocks json_system fis_system samples command svg_chart)

cc=$(command -v clang || true)
cxx=$(command -v clang++ || true)
if [ -z "$cc" ] || [ -z "$cxx" ]; then
  echo "fuzz/run.sh: clang and clang++ are needed" >&2
  exit 1
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DOVRIN_FUZZ=ON -DOVRIN_BUILD_TESTS=OFF -DOVRIN_BUILD_BENCH=OFF -DOVRIN_SCILAB=OFF
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
# Two threads per evaluation: the threaded evaluator is exercised, and runs
# stay fast on a machine of many cores.
export OVRIN_THREADS=${OVRIN_THREADS:-2}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for t in "${targets[@]}"; do
  echo "=== fuzz_$t: ${seconds}s ==="
  mkdir -p "$work/$t/new" "$work/$t/artifacts"
  parallel=()
  [ "$jobs" -gt 1 ] && parallel=(-fork="$jobs")
  # New inputs go to the scratch folder; the seed corpus is read only. Run
  # from the scratch folder, where libFuzzer leaves its own files.
  if ! (cd "$work/$t" && "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 \
      -rss_limit_mb=2560 -max_len=65536 -print_final_stats=1 "${parallel[@]}" \
      -artifact_prefix="$work/$t/artifacts/" "$work/$t/new" "$root/fuzz/corpus/$t"); then
    echo "fuzz_$t FAILED: see $work/$t/artifacts/" >&2
    status=1
  fi
done
exit $status
