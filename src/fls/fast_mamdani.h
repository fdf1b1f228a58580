// Stage 2 of the fast evaluator for Mamdani systems.
//
// The sample points of every output and every consequent set are computed
// once per call instead of once per sample, with the plain engine's
// routines. A sample is then evaluated with short cuts that provably leave
// every bit as the plain engine leaves it, when all its firing strengths lie
// in [0, 1] and every consequent set does too (the clean case):
//   - the aggregated set then stays finite, non-negative and never -0, so
//     a point where the consequent is +-0 and a rule of strength exactly 0
//     change nothing, whatever the implication and aggregation, and a rule
//     needs only the stretch of points where its consequent is not zero;
//   - implication and aggregation run as one vector loop per rule;
//   - centroid sums of kLanes samples run side by side: outside the
//     stretches touched the set is +0, which adds nothing to a sum that
//     cannot be -0, as long as every point is finite;
//   - each sample visits only the rules that fire on it (non-zero
//     strength), listed row by row among those that fire somewhere in the
//     block;
//   - for the centroid on longer outputs with many rules, the sets are built
//     and summed by chunks of kChunk points (fast_kernels.h), each point's
//     sums still taken in increasing order: every rule
//     whose stretch meets a chunk is applied on all of it, the set held in
//     registers from +0 to the last rule (beyond its stretch a rule's grade
//     is +-0, which changes nothing), so no set is stored whole or cleared;
//     the chunks lie on multiples of kChunk, points and grades padded with
//     +0 up to the last, where +0 adds nothing to the sums either; the first
//     rule's step from +0 is its implied grade plus +0, exactly;
//   - under the maximum aggregation, rules with one consequent set are
//     applied once, at the greatest of their strengths: the maximum of
//     min(f, b) or f b over them is that, exactly (rounding is monotonic),
//     and the maximum does not depend on the order of its operands.
// Any other sample is evaluated by the plain engine itself on that one row,
// which is exact by construction.
#ifndef OVRIN_FLS_FAST_MAMDANI_H
#define OVRIN_FLS_FAST_MAMDANI_H

#include <cstdint>
#include <span>

#include "fls/engine.h"
#include "fls/fast_failure.h"
#include "fls/fast_firing.h"
#include "fls/fast_kernels.h"
#include "foundation/work_buffer.h"

namespace ovrin::fls::fast {

// Rule r's consequent set for one output: its grades at the output's
// points, and the stretch [lo, hi) outside which every grade is +-0.
struct ConsequentSet {
  const double *grades;
  std::int64_t lo;
  std::int64_t hi;
  std::int64_t rule;
};

class MamdaniPlan {
 public:
  enum class Outcome { Ready, ConsequentFails, NoMemory };

  // Samples the output ranges and computes the consequent sets. When one of
  // them fails, the plain engine fails on the first sample, which the
  // caller then reproduces.
  Outcome build(const EncodedSystem &system, const EngineArrays &arrays);

  std::int64_t max_points() const { return max_points_; }
  std::int64_t points(std::int64_t o) const { return points_per_output_.data()[o]; }
  // The points of output o, followed by 0 up to padded_points(), as each
  // set's grades are by +0: the centroid's chunks are read whole.
  const double *z(std::int64_t o) const { return points_.data() + o * stride_; }
  bool finite_points(std::int64_t o) const { return finite_points_.data()[o] != 0; }
  std::span<const ConsequentSet> sets(std::int64_t o) const {
    const std::int64_t *f = first_set_.data();
    return {sets_.data() + f[o], static_cast<std::size_t>(f[o + 1] - f[o])};
  }
  // In increasing order, the multiples of kChunk where a set of output o
  // starts or stops meeting the chunks [c, c + kChunk) of the centroid.
  std::span<const std::int64_t> chunk_bounds(std::int64_t o) const {
    const std::int64_t *f = first_bound_.data();
    return {bounds_.data() + f[o], static_cast<std::size_t>(f[o + 1] - f[o])};
  }
  // Every consequent set lies in [0, 1].
  bool unit_sets() const { return unit_sets_; }
  // The rules that conclude on at least one output.
  std::span<const std::int64_t> concluding_rules() const {
    return {concluding_.data(), static_cast<std::size_t>(concluding_count_)};
  }
  // Rule r's set among sets(o), or null when r concludes nothing on o or
  // its set is +-0 at every point.
  const ConsequentSet *set_of(std::int64_t o, std::int64_t r) const {
    const std::int64_t k = set_of_rule_.data()[o * nrules_ + r];
    return k < 0 ? nullptr : sets_.data() + k;
  }

 private:
  std::int64_t max_points_ = 0;
  std::int64_t stride_ = 0;  // padded_points(max_points_)
  bool unit_sets_ = true;
  std::int64_t concluding_count_ = 0;
  std::int64_t nrules_ = 0;
  WorkBuffer<std::int64_t> points_per_output_;
  WorkBuffer<double> points_;
  WorkBuffer<unsigned char> finite_points_;
  WorkBuffer<double> grades_;
  WorkBuffer<ConsequentSet> sets_;
  WorkBuffer<std::int64_t> first_set_;
  WorkBuffer<std::int64_t> bounds_;
  WorkBuffer<std::int64_t> first_bound_;
  WorkBuffer<std::int64_t> concluding_;
  WorkBuffer<std::int64_t> set_of_rule_;
};

// One thread's room.
struct MamdaniScratch {
  double *whole_set = nullptr;  // max_points(), kept at +0 between uses
  // kLanes sets of up to kWholeLanePoints points, kept at +0 between uses.
  double *lane_sets = nullptr;
  double *tiles = nullptr;  // kLanes chunks of kChunk points
  FiringSet *firing_sets = nullptr;  // 2 kLanes x the concluding rules' count
  // Per lane, the rules that fire on its sample: fired[l * rules + j] for
  // j < fired_count[l] (rules: the concluding rules' count).
  std::int32_t *fired = nullptr;
  std::int32_t *fired_count = nullptr;
  std::int32_t *live_rules = nullptr;  // the rules that fire on some row of the block
  // One row for the plain engine.
  double *row_samples = nullptr;         // nin
  double *row_grades = nullptr;          // nin
  double *row_strengths = nullptr;       // nrules
  double *row_sugeno_work = nullptr;     // 1
  double *row_mamdani_work = nullptr;    // 3 x max(max_points, 1)
  double *row_outputs = nullptr;         // nout
};

// Resolution-sized buffers of one MamdaniScratch: a whole set and one
// row's work for the plain engine (three).
inline constexpr int kResolutionsPerThread = 4;

// The centroid's sets are built by chunks on kChunkedPoints points or more
// when the samples of a group fire kChunkedRules rules each on average, or
// beyond kWholeLanePoints points; otherwise each lane's set is built whole,
// rule by rule, on the stretches alone: with short outputs or few rules the
// chunks' fixed costs outweigh what they save.
inline constexpr std::int64_t kChunkedPoints = 256;
inline constexpr std::int64_t kChunkedRules = 4;
inline constexpr std::int64_t kWholeLanePoints = 4096;

// Points kept per output and per consequent set: max_points, rounded up to
// a multiple of kChunk where the centroid may go by chunks.
constexpr std::int64_t padded_points(std::int64_t max_points) {
  return max_points < kChunkedPoints ? max_points : chunk_ceil(max_points);
}

// Doubles of one MamdaniScratch, and its whole numbers; -1 when too large.
std::int64_t mamdani_scratch_size(const EncodedSystem &system, std::int64_t max_points);
std::int64_t mamdani_list_size(const MamdaniPlan &plan);
std::int64_t mamdani_firing_set_count(const MamdaniPlan &plan);
void carve_mamdani_scratch(const EncodedSystem &system, const MamdaniPlan &plan, double *room,
                           std::int32_t *lists, FiringSet *firing_sets, MamdaniScratch &scratch);

// Position of output o of sample s in the plain engine's order, after every
// position of stage 1.
inline std::uint64_t mamdani_key(const EncodedSystem &s, std::int64_t sample, std::int64_t o) {
  return kSecondStage + static_cast<std::uint64_t>(sample) * static_cast<std::uint64_t>(s.nout) +
         static_cast<std::uint64_t>(o);
}

// Outputs of rows [first, first + count), from the block's firing strengths.
void mamdani_block(const EncodedSystem &system, const EngineArrays &arrays,
                   const MamdaniPlan &plan, const Kernels &kernels, std::int64_t first,
                   std::int64_t count, const BlockStrengths &strengths, MamdaniScratch &scratch,
                   KeyedFailure &failure, EarliestFailure &earliest);

// The plain engine on row s alone; its outputs go to row s of `outputs`.
bool plain_row(const EncodedSystem &system, const EngineArrays &arrays, std::int64_t max_points,
               std::int64_t s, MamdaniScratch &scratch, ErrorSink &sink);

}  // namespace ovrin::fls::fast

#endif
