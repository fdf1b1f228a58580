// One sample per call, timed for the side-by-side run: the FLS block sfls_,
// flsengine_ and evalfls through the embedded host, each called on one
// sample after another. Repetitions are interleaved across the callers, and
// each caller's minimum and median microseconds per call are kept.
#ifndef OVRIN_BENCH_PER_CALL_TIMING_H
#define OVRIN_BENCH_PER_CALL_TIMING_H

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "bench_systems.h"
#include "blocks/block_parameters.h"

namespace ovrin::bench {

struct MinMedian {
  double min = 0, median = 0;
};

// Microseconds per call of each caller: `repetitions` rounds, each making
// `calls` calls of every caller in turn (call k gets sample k).
inline std::vector<MinMedian> time_per_call(const std::vector<std::function<void(int)>> &callers,
                                            int calls, int repetitions) {
  using Clock = std::chrono::steady_clock;
  std::vector<std::vector<double>> seen(callers.size());
  for (int rep = 0; rep < repetitions; ++rep)
    for (std::size_t c = 0; c < callers.size(); ++c) {
      const auto start = Clock::now();
      for (int k = 0; k < calls; ++k) callers[c](k);
      seen[c].push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                        calls);
    }
  std::vector<MinMedian> result;
  for (std::vector<double> &t : seen) {
    std::sort(t.begin(), t.end());
    result.push_back({t.front(), t[t.size() / 2]});
  }
  return result;
}

// The FLS block's parameter vectors for a description.
inline blocks::BlockParameters block_parameters(const host::Value &system) {
  const host::CallResult r = embedded_host().call("flsencode", {system}, 7);
  if (!r.ok()) throw std::runtime_error("flsencode failed");
  auto span = [&](int k) { return std::span<const double>(r.output(k).reals()); };
  const blocks::EncodedResults results{span(0), span(1), span(2), span(3),
                                       span(4), span(5), span(6)};
  const Encoded e(system);
  std::optional<blocks::BlockParameters> p =
      blocks::pack_block_parameters(results, e.nin, e.nout, e.nrules);
  if (!p) throw std::runtime_error("the block's vectors cannot be packed");
  return *p;
}

// Row s of the column-major samples x.
inline std::vector<double> sample_row(const host::Value &x, int s) {
  std::vector<double> row(static_cast<std::size_t>(x.cols()));
  for (int i = 0; i < x.cols(); ++i)
    row[static_cast<std::size_t>(i)] = x.reals()[static_cast<std::size_t>(i) * x.rows() + s];
  return row;
}

}  // namespace ovrin::bench

#endif
