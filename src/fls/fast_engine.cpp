#include "fls/fast_engine.h"

#include <algorithm>
#include <new>

#include "fls/engine_per_sample.h"
#include "fls/fast_failure.h"
#include "fls/fast_firing.h"
#include "fls/fast_kernels.h"
#include "fls/fast_mamdani.h"
#include "fls/fast_memory_budget.h"
#include "fls/fast_sugeno.h"
#include "fls/fast_threads.h"
#include "fls/fast_work_estimate.h"
#include "foundation/error_table.h"
#include "foundation/work_buffer.h"

namespace ovrin::fls {
namespace {

using namespace fast;

// Rows per block: Mamdani rows are costly and their blocks stay small for
// the caches; Takagi-Sugeno rows are cheap and longer blocks spread the cost
// of each routine call over more of them.
constexpr std::int64_t kMamdaniBlock = 256;
constexpr std::int64_t kSugenoBlock = 1024;
constexpr std::int64_t kMinBlock = 8;
// Doubles of per-row room a thread may keep for one block.
constexpr std::int64_t kBlockRoom = 65536;
// Up to this many samples, a call is done sample by sample in the caller's
// buffers: planning the blocks (and taking their buffers) would cost more
// than it saves (bench/per_step_bench.cpp, BM_few_samples). The two cross
// at about 40 samples on controller25 and 50 on tipper; the Takagi-Sugeno
// example crosses at about 12, but there either way costs a few
// microseconds where the Mamdani systems' costs tens.
constexpr std::int64_t kFewSamples = 40;

bool no_memory(ErrorSink &sink) {
  sink.coded(kNoMemory);
  return false;
}

// n default-constructed objects in one work buffer.
template <class T>
class PerThread {
 public:
  PerThread() = default;
  PerThread(const PerThread &) = delete;
  PerThread &operator=(const PerThread &) = delete;
  ~PerThread() {
    for (int t = 0; t < n_; ++t) (*this)[t].~T();
  }
  bool take(int n) {
    if (!room_.take(checked_count({n, static_cast<std::int64_t>(sizeof(T))}))) return false;
    for (; n_ < n; ++n_) new (room_.data() + n_ * sizeof(T)) T();
    return true;
  }
  T &operator[](int t) {
    return *std::launder(reinterpret_cast<T *>(room_.data() + t * sizeof(T)));
  }
  int size() const { return n_; }

 private:
  WorkBuffer<unsigned char> room_;
  int n_ = 0;
};

// Raises the earliest recorded failure; true when there was one.
bool raise_earliest(PerThread<KeyedFailure> &failures, ErrorSink &sink) {
  KeyedFailure earliest;
  for (int t = 0; t < failures.size(); ++t) earliest.merge(failures[t]);
  earliest.replay(sink);
  return earliest.failed();
}

std::int64_t block_rows(const EncodedSystem &s, std::int64_t nsamples, int threads,
                        std::int64_t slots, bool sugeno) {
  const std::int64_t per_row = slots + 3 * s.nin + s.nrules + s.nout + 2;
  const std::int64_t most = sugeno ? kSugenoBlock : kMamdaniBlock;
  std::int64_t block = std::min(most, std::max(kMinBlock, kBlockRoom / per_row));
  // A few blocks for every thread, so that uneven rows even out.
  const std::int64_t share = (nsamples + 4 * threads - 1) / (4 * std::int64_t{threads});
  return std::min(block, std::max(kMinBlock, share));
}

struct Blocks {
  std::int64_t rows;  // per block
  std::int64_t nsamples;
  std::int64_t count() const { return nsamples == 0 ? 1 : (nsamples + rows - 1) / rows; }
  std::int64_t first(std::int64_t task) const { return task * rows; }
  std::int64_t size(std::int64_t task) const {
    return std::min(rows, nsamples - first(task));
  }
};

}  // namespace

bool run_engine_fast(const EncodedSystem &s, const EngineArrays &a, ErrorSink &sink,
                     const FastOptions &options) {
  if (a.nsamples <= kFewSamples) return run_engine_per_sample(s, a, sink);
  const Kernels &kernel_set = options.baseline_kernels ? baseline_kernels() : kernels();
  const bool sugeno = runs_as_takagi_sugeno(s.fls_codes[kSystemType]);
  const std::int64_t ns = a.nsamples;

  FiringPlan firing;
  if (!firing.build(s, options.baseline_kernels)) return no_memory(sink);
  const int setting = options.threads > 0 ? std::min(options.threads, kMaxThreads)
                                          : thread_setting();
  int threads = options.threads > 0 ? setting : threads_for(s, a, firing, setting);
  const Blocks blocks{block_rows(s, ns, threads, firing.slots(), sugeno), ns};
  threads = static_cast<int>(std::min<std::int64_t>(threads, blocks.count()));
  if ((threads = threads_within_memory(s, a, threads)) == 0) return no_memory(sink);

  // The second stage is planned before any row is fired. Its failures that
  // do not depend on the rows are raised only when the first stage gets
  // through every row, as the plain engine finishes stage 1 first.
  KeyedFailure outputs_fail;
  MamdaniPlan plan;
  bool consequent_fails = false;
  bool outputs = ns > 0;  // a Mamdani system defuzzifies nothing without a sample
  if (sugeno) {
    outputs_fail.at(kSecondStage);
    outputs = sugeno_outputs_callable(s, a, outputs_fail);
  } else if (outputs) {
    const MamdaniPlan::Outcome outcome = plan.build(s, a);
    if (outcome == MamdaniPlan::Outcome::NoMemory) return no_memory(sink);
    consequent_fails = outcome == MamdaniPlan::Outcome::ConsequentFails;
    outputs = !consequent_fails;
  }

  // Every thread's room: the block's term grades and shared slots, its
  // firing strengths unless they go straight to the caller's array, and
  // what the second stage needs.
  const std::int64_t rows = blocks.rows;
  const std::int64_t terms = checked_count({s.nin, rows});
  const std::int64_t slots = checked_count({firing.slots(), rows});
  const std::int64_t strengths = options.keep_strengths ? 0 : checked_count({s.nrules, rows});
  const std::int64_t second = sugeno ? sugeno_scratch_size(s, rows)
                              : ns > 0 ? mamdani_scratch_size(s, plan.max_points())
                                       : 0;
  const std::int64_t room = terms < 0 || slots < 0 || strengths < 0 || second < 0
                                ? -1
                                : checked_count({1, terms + slots + strengths + second});
  // Mamdani samples also list, lane by lane, the rules that fire on each.
  const std::int64_t list_room = sugeno || ns == 0 ? 0 : mamdani_list_size(plan);
  PerThread<KeyedFailure> failures;
  WorkBuffer<double> scratch;
  WorkBuffer<std::uint64_t> stamps;
  const std::int64_t set_room = sugeno || ns == 0 ? 0 : mamdani_firing_set_count(plan);
  WorkBuffer<std::int32_t> lists;
  WorkBuffer<FiringSet> firing_sets;
  if (room < 0 || list_room < 0 || set_room < 0 || !failures.take(threads) ||
      !scratch.take(checked_count({threads, room})) ||
      !stamps.take(checked_count({threads, firing.slots()})) ||
      !lists.take(checked_count({threads, list_room})) ||
      !firing_sets.take(checked_count({threads, set_room})))
    return no_memory(sink);
  std::fill_n(stamps.data(), stamps.size(), 0);
  auto room_of = [&](int t) { return scratch.data() + t * room; };
  auto prepare = [&](int t, MamdaniScratch &m) {
    carve_mamdani_scratch(s, plan, room_of(t) + terms + slots + strengths,
                          lists.data() + t * list_room, firing_sets.data() + t * set_room, m);
  };

  EarliestFailure earliest;
  auto evaluate = [&](int t, std::int64_t task) {
    const std::int64_t first = blocks.first(task);
    const std::int64_t count = ns == 0 ? 0 : blocks.size(task);
    double *mine = room_of(t);
    FiringScratch firing_room{mine, mine + terms, stamps.data() + t * firing.slots(), rows};
    const BlockStrengths fired = options.keep_strengths
                                     ? BlockStrengths{a.firing_strengths + first, ns}
                                     : BlockStrengths{mine + terms + slots, count};
    if (!fire_block(s, a, firing, first, count, static_cast<std::uint64_t>(task) + 1,
                    firing_room, fired, failures[t], earliest) ||
        !outputs)
      return;
    double *second_room = mine + terms + slots + strengths;
    if (sugeno) {
      SugenoScratch room_s;
      carve_sugeno_scratch(s, rows, second_room, room_s);
      sugeno_block(s, a, first, count, fired, room_s, failures[t]);
    } else {
      MamdaniScratch room_m;
      prepare(t, room_m);
      mamdani_block(s, a, plan, kernel_set, first, count, fired, room_m, failures[t], earliest);
    }
  };
  run_tasks(threads, blocks.count(), evaluate);
  if (raise_earliest(failures, sink)) return false;

  if (consequent_fails) {
    // The first sample meets the failure (or an earlier defuzzification's).
    MamdaniScratch room_m;
    prepare(0, room_m);
    if (!plain_row(s, a, plan.max_points(), 0, room_m, sink)) return false;
    return run_engine(s, a, sink);  // not reached: the failure does not depend on the sample
  }
  outputs_fail.replay(sink);
  return !outputs_fail.failed();
}

bool run_engine_fast(const EncodedFls &e, const double *samples, std::int32_t nsamples,
                     const std::int32_t *resolution, std::int32_t max_resolution,
                     double *term_grades, double *firing_strengths, double *sugeno_work,
                     double *mamdani_work, double *outputs, bool strengths_wanted,
                     ErrorSink &sink) {
  const EngineArrays arrays =
      engine_arrays(samples, nsamples, resolution, max_resolution, term_grades, firing_strengths,
                    sugeno_work, mamdani_work, outputs);
  FastOptions options;
  options.keep_strengths = strengths_wanted;
  return run_engine_fast(e.view(), arrays, sink, options);
}

}  // namespace ovrin::fls
