// One sample per call, as a simulation step or a host loop calls us: the FLS
// block sfls_ (1001 output points, its fixed resolution), flsengine_ on one
// sample at 1001 points, and evalfls through the embedded host with one
// sample (101 and 1001 points; threads 1 sets OVRIN_THREADS=1, threads 0
// leaves the setting alone). Each call takes the next of 1024 random
// samples, so every rule gets its turn at firing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench_args.h"
#include "bench_systems.h"
#include "blocks/block_parameters.h"
#include "per_call_timing.h"
#include "fls/engine_per_sample.h"
#include "fls/fast_engine.h"

namespace ovrin::bench {
namespace {

constexpr int kRotation = 1024;

void BM_sfls_step(benchmark::State &state) {
  const host::Value system = example_system(kExamples[static_cast<std::size_t>(state.range(0))]);
  blocks::BlockParameters p = block_parameters(system);
  const host::Value x = random_samples(system, kRotation);
  const Encoded e(system);
  std::vector<double> u(static_cast<std::size_t>(e.nin)), y(static_cast<std::size_t>(e.nout));
  int nrpar = static_cast<int>(p.rpar.size()), nipar = static_cast<int>(p.ipar.size());
  int nu = e.nin, ny = e.nout, nevprt = 0, nx = 0, nz = 0, ntvec = 0;
  double t = 0.0;
  int s = 0;
  for (auto _ : state) {
    for (int i = 0; i < e.nin; ++i)
      u[static_cast<std::size_t>(i)] = x.reals()[static_cast<std::size_t>(i) * kRotation + s];
    s = (s + 1) % kRotation;
    int flag = 1;
    sfls_(&flag, &nevprt, &t, nullptr, nullptr, &nx, nullptr, &nz, nullptr, &ntvec,
          p.rpar.data(), &nrpar, p.ipar.data(), &nipar, u.data(), &nu, y.data(), &ny);
    if (flag != 1) {
      state.SkipWithError("sfls failed");
      break;
    }
    benchmark::ClobberMemory();
  }
  state.SetLabel(kExamples[static_cast<std::size_t>(state.range(0))]);
}
BENCHMARK(BM_sfls_step)->ArgName("system")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_flsengine_one_sample(benchmark::State &state) {
  const host::Value system = example_system(kExamples[static_cast<std::size_t>(state.range(0))]);
  EngineCall c(system, 1, 1001);
  const host::Value x = random_samples(system, kRotation);
  int s = 0;
  for (auto _ : state) {
    const std::vector<double> row = sample_row(x, s);
    s = (s + 1) % kRotation;
    const int ierr = c.flsengine(row.data());
    if (ierr != 0) {
      state.SkipWithError("flsengine failed");
      break;
    }
    benchmark::ClobberMemory();
  }
  state.SetLabel(kExamples[static_cast<std::size_t>(state.range(0))]);
}
BENCHMARK(BM_flsengine_one_sample)->ArgName("system")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Arguments: example, points, threads (1, or 0 for the setting).
void BM_evalfls_one_sample(benchmark::State &state) {
  const host::Value system = example_system(kExamples[static_cast<std::size_t>(state.range(0))]);
  const host::Value x = random_samples(system, kRotation);
  const host::Value points = host::Value::scalar(static_cast<double>(state.range(1)));
  const OneThreadWhile threads(state.range(2) == 1);
  int s = 0;
  std::vector<host::Value> args;
  for (auto _ : state) {
    state.PauseTiming();  // the arguments are made, and the last ones freed, outside the clock
    args = {host::Value::real(1, x.cols(), sample_row(x, s)), system, points};
    s = (s + 1) % kRotation;
    state.ResumeTiming();
    host::CallResult r = embedded_host().call_on("evalfls", args, 1);
    if (!r.ok()) {
      state.SkipWithError("evalfls failed");
      break;
    }
    benchmark::DoNotOptimize(r);
  }
  state.SetLabel(kExamples[static_cast<std::size_t>(state.range(0))]);
}
BENCHMARK(BM_evalfls_one_sample)
    ->ArgNames({"system", "points", "threads"})
    ->Args({0, 101, 1})->Args({0, 101, 0})->Args({1, 1001, 1})->Args({1, 1001, 0})
    ->Args({2, 0, 1})->Args({2, 0, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ovrin::bench

namespace ovrin::bench {
namespace {

// Where a call of a few samples is better off sample by sample: the fast
// evaluator on one thread (path 0) against the per-sample engine (path 1),
// and the fast evaluator with the thread setting (path 2: no count of
// samples should make it slower than path 0). Arguments: example, samples,
// path.
void BM_few_samples(benchmark::State &state) {
  const host::Value system = example_system(kExamples[static_cast<std::size_t>(state.range(0))]);
  EngineCall c(system, state.range(1), 1001);
  const fls::EncodedSystem encoded = c.e.view();
  const fls::EngineArrays arrays = c.arrays();
  for (auto _ : state) {
    NoMessages sink;
    const int path = static_cast<int>(state.range(2));
    const bool ok = path == 1 ? fls::run_engine_per_sample(encoded, arrays, sink)
                              : fls::run_engine_fast(encoded, arrays, sink,
                                                     fls::FastOptions{path == 0 ? 1 : 0, false});
    if (!ok) {
      state.SkipWithError("the engine failed");
      break;
    }
    benchmark::ClobberMemory();
  }
  count_samples(state, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_few_samples)
    ->ArgNames({"system", "samples", "path"})
    ->ArgsProduct({{0, 1, 2}, {1, 4, 9, 16, 24, 32, 40, 48, 64, 256, 1000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ovrin::bench
