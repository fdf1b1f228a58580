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

struct EngineCall {
  Encoded e;
  host::Value x;
  std::int32_t nsamples, max_resolution;
  std::vector<std::int32_t> resolution;
  std::vector<double> grades, strengths, sugeno_work, mamdani_work, outputs;

  explicit EngineCall(const benchmark::State &state)
      : e(example_system(kExamples[static_cast<std::size_t>(state.range(0))])),
        x(random_samples(example_system(kExamples[static_cast<std::size_t>(state.range(0))]),
                         state.range(1))),
        nsamples(static_cast<std::int32_t>(state.range(1))),
        max_resolution(std::max<std::int32_t>(1, static_cast<std::int32_t>(state.range(2)))),
        resolution(static_cast<std::size_t>(e.nout), max_resolution),
        grades(static_cast<std::size_t>(nsamples) * e.nin + 1),
        strengths(static_cast<std::size_t>(nsamples) * e.nrules),
        sugeno_work(static_cast<std::size_t>(nsamples) + 1),
        mamdani_work(3 * static_cast<std::size_t>(max_resolution)),
        outputs(static_cast<std::size_t>(nsamples) * e.nout) {}

  fls::EngineArrays arrays() {
    fls::EngineArrays a;
    a.samples = x.reals().data();
    a.nsamples = nsamples;
    a.resolution = resolution.data();
    a.max_resolution = max_resolution;
    a.term_grades = grades.data();
    a.firing_strengths = strengths.data();
    a.sugeno_work = sugeno_work.data();
    a.mamdani_work = mamdani_work.data();
    a.outputs = outputs.data();
    return a;
  }
};

void BM_flsengine(benchmark::State &state) {
  EngineCall c(state);
  for (auto _ : state) {
    int ierr = 0;
    flsengine_(c.x.reals().data(), c.e.codes.data(), c.e.params.data(), c.e.weights.data(),
               c.e.rules.data(), c.e.ranges.data(), c.e.antecedents.data(),
               c.e.consequents.data(), &c.e.width, c.resolution.data(), &c.e.nin, &c.e.nout,
               &c.e.nrules, &c.nsamples, c.grades.data(), c.strengths.data(),
               c.sugeno_work.data(), c.mamdani_work.data(), &c.max_resolution,
               c.outputs.data(), &ierr);
    if (ierr != 0) {
      state.SkipWithError("flsengine failed");
      break;
    }
    benchmark::ClobberMemory();
  }
  count_samples(state, c.nsamples);
}
BENCHMARK(BM_flsengine)->Apply([](benchmark::internal::Benchmark *b) { example_grid(b, {1, -1}); });

class NoMessages final : public ErrorSink {
 public:
  void coded(int) override { failed = true; }
  void direct(std::string_view) override { failed = true; }
  bool failed = false;
};

void BM_fast_engine(benchmark::State &state) {
  EngineCall c(state);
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
