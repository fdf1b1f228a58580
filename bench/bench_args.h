// The benchmark grid: each example, and the 81-rule system of
// bench/systems, at 10^3, 10^4 and 10^5 samples, Mamdani systems at 101 and
// 1001 output points (the Takagi-Sugeno system has none).
#ifndef OVRIN_BENCH_BENCH_ARGS_H
#define OVRIN_BENCH_BENCH_ARGS_H

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>

namespace ovrin::bench {

inline constexpr std::array<const char *, 4> kExamples = {"tipper", "controller25", "sugeno",
                                                           "gauss_trap81"};

// Arguments: example index, samples, points, threads (0: the setting).
inline void example_grid(benchmark::internal::Benchmark *b, std::array<int, 2> threads) {
  b->ArgNames({"system", "samples", "points", "threads"});
  for (int e = 0; e < static_cast<int>(kExamples.size()); ++e)
    for (int samples : {1000, 10000, 100000})
      for (int points : {101, 1001}) {
        if (e == 2 && points == 1001) continue;
        for (int t : threads)
          if (t >= 0) b->Args({e, samples, e == 2 ? 0 : points, t});
      }
  b->Unit(benchmark::kMillisecond);
  b->UseRealTime();
}

// OVRIN_THREADS=1 while it lives when `one_thread`, then the setting as it
// was; otherwise the setting is left alone.
class OneThreadWhile {
 public:
  explicit OneThreadWhile(bool one_thread) : active_(one_thread) {
    const char *saved = std::getenv("OVRIN_THREADS");
    had_ = saved != nullptr;
    if (had_) saved_ = saved;
    if (active_) setenv("OVRIN_THREADS", "1", 1);
  }
  ~OneThreadWhile() {
    if (!active_) return;
    if (had_)
      setenv("OVRIN_THREADS", saved_.c_str(), 1);
    else
      unsetenv("OVRIN_THREADS");
  }
  OneThreadWhile(const OneThreadWhile &) = delete;
  OneThreadWhile &operator=(const OneThreadWhile &) = delete;

 private:
  bool active_;
  bool had_ = false;
  std::string saved_;
};

// Microseconds per sample, shown beside the time of a call.
inline void count_samples(benchmark::State &state, int samples) {
  state.SetItemsProcessed(state.iterations() * samples);
  state.counters["us_per_sample"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * samples * 1e-6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(kExamples[static_cast<std::size_t>(state.range(0))]);
}

}  // namespace ovrin::bench

#endif
