// The engine alone on encoded arrays: the plain flsengine_ (one thread, the
// routine the FLS block calls) and the fast evaluator behind evalfls, on one
// thread and on every processor (OVRIN_THREADS when set).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench_args.h"
#include "bench_systems.h"
#include "fls/fast_engine.h"

namespace ovrin::bench {
namespace {

// The call a benchmark row names: example, samples, points.
EngineCall engine_call(const benchmark::State &state) {
  return EngineCall(example_system(kExamples[static_cast<std::size_t>(state.range(0))]),
                    state.range(1), static_cast<int>(state.range(2)));
}

void BM_flsengine(benchmark::State &state) {
  EngineCall c = engine_call(state);
  for (auto _ : state) {
    const int ierr = c.flsengine(c.x.reals().data());
    if (ierr != 0) {
      state.SkipWithError("flsengine failed");
      break;
    }
    benchmark::ClobberMemory();
  }
  count_samples(state, c.nsamples);
}
BENCHMARK(BM_flsengine)->Apply([](benchmark::internal::Benchmark *b) { example_grid(b, {1, -1}); });

void BM_fast_engine(benchmark::State &state) {
  EngineCall c = engine_call(state);
  const fls::EncodedSystem system = c.e.view();
  const fls::EngineArrays arrays = c.arrays();
  const fls::FastOptions options{static_cast<int>(state.range(3)), false};
  for (auto _ : state) {
    NoMessages sink;
    if (!fls::run_engine_fast(system, arrays, sink, options)) {
      state.SkipWithError("fast engine failed");
      break;
    }
    benchmark::ClobberMemory();
  }
  count_samples(state, c.nsamples);
}
BENCHMARK(BM_fast_engine)->Apply([](benchmark::internal::Benchmark *b) {
  example_grid(b, {1, 0});
});

}  // namespace
}  // namespace ovrin::bench
