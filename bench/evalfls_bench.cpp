// evalfls through the embedded host, as a user calls it: the description is
// read and encoded on every call, the samples and outputs cross the host
// stack. threads 1 sets OVRIN_THREADS=1; threads 0 leaves the setting alone
// (every processor unless the environment says otherwise).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench_args.h"
#include "bench_systems.h"

namespace ovrin::bench {
namespace {

void BM_evalfls(benchmark::State &state) {
  const host::Value system = example_system(kExamples[static_cast<std::size_t>(state.range(0))]);
  const int samples = static_cast<int>(state.range(1));
  const host::Value x = random_samples(system, samples);
  const host::Value points = host::Value::scalar(static_cast<double>(state.range(2)));
  const OneThreadWhile threads(state.range(3) == 1);
  for (auto _ : state) {
    state.PauseTiming();  // the arguments are copied outside the clock
    std::vector<host::Value> args{x, system, points};
    state.ResumeTiming();
    host::CallResult r = embedded_host().call("evalfls", std::move(args), 1);
    if (!r.ok()) {
      state.SkipWithError("evalfls failed");
      break;
    }
    benchmark::DoNotOptimize(r);
  }
  count_samples(state, samples);
}
BENCHMARK(BM_evalfls)->Apply([](benchmark::internal::Benchmark *b) { example_grid(b, {1, 0}); });

// The in-process API on a system encoded once: what evalfls computes,
// without reading the description or crossing the host stack on each call.
// threads 1 caps the evaluation at one thread; 0 takes the default.
void BM_evaluate(benchmark::State &state) {
  const host::Value system = example_system(kExamples[static_cast<std::size_t>(state.range(0))]);
  const int samples = static_cast<int>(state.range(1));
  const host::Value x = random_samples(system, samples);
  const double points = static_cast<double>(state.range(2));
  const model::EncodedSystem encoded = encoded_system(system);
  model::EvaluationOptions options;
  options.resolution = std::span<const double>(&points, 1);
  options.threads = static_cast<int>(state.range(3));
  const model::Samples in{x.rows(), x.cols(), x.reals().data()};
  for (auto _ : state) {
    model::Evaluation r = model::evaluate(encoded, in, options);
    if (!r.ok()) {
      state.SkipWithError("evaluation failed");
      break;
    }
    benchmark::DoNotOptimize(r);
  }
  count_samples(state, samples);
}
BENCHMARK(BM_evaluate)->Apply([](benchmark::internal::Benchmark *b) { example_grid(b, {1, 0}); });

}  // namespace
}  // namespace ovrin::bench
