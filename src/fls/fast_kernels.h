// The inner loops of the fast Mamdani evaluation, compiled once for the
// baseline processor and once for AVX2, chosen at run time.
//
// Every loop does exactly the operations of the plain engine, element by
// element and in the same order, only several elements (or several samples)
// at a time: vector lanes round like scalars, and nothing is reassociated
// or fused. The kernels serve clean samples only (fast_mamdani.h), whose
// strengths and grades are never NaN, so that the minimum and maximum run as
// single instructions (inference_rules.h, the rules without NaN).
#ifndef OVRIN_FLS_FAST_KERNELS_H
#define OVRIN_FLS_FAST_KERNELS_H

#include <cstdint>

#include "fls/inference_rules.h"

namespace ovrin::fls::fast {

// Samples whose sets are defuzzified side by side.
inline constexpr int kLanes = 16;

// a(k) := aggregate(a(k), imply(f, b(k))) for k from 0 to n - 1, with the
// rules of fls/inference_rules.h.
using ImplyAggregate = void (*)(double *a, const double *b, std::int64_t n, double f);

// A rule that fires on a sample: its consequent set's grades (at every
// point of the output, +-0 outside [lo, hi)) and its strength.
struct FiringSet {
  const double *grades;
  double f;
  std::int64_t lo;
  std::int64_t hi;
};

// A lane's firing sets that meet the chunk [c0, c1), in rule order, for
// chunks that move up the points: `all` holds `count` sets, `sets` room for
// as many. The list is rebuilt only when a stretch starts or ends in the
// new chunk.
struct ActiveSets {
  const FiringSet *all = nullptr;
  std::int64_t count = 0;
  FiringSet *sets = nullptr;
  std::int64_t m = 0;
  std::int64_t next_start = -1;  // the first lo at or past the chunk: a set starts
  std::int64_t next_end = -1;    // the first hi of the sets in the list: one ends

  void move_to(std::int64_t c0, std::int64_t c1) {
    if (next_start >= 0 && c1 <= next_start && c0 < next_end) return;
    m = 0;
    next_start = next_end = INT64_MAX;
    for (std::int64_t j = 0; j < count; ++j) {
      const FiringSet &set = all[j];
      if (set.lo >= c1) {
        next_start = set.lo < next_start ? set.lo : next_start;
      } else if (set.hi > c0) {
        sets[m++] = set;
        next_end = set.hi < next_end ? set.hi : next_end;
      }
    }
  }
};

// Points per chunk of the centroid: the registers of one lane's set.
inline constexpr std::int64_t kChunk = 32;

// The chunk bound at or below point k, and at or above it (k >= 0).
constexpr std::int64_t chunk_floor(std::int64_t k) { return k - k % kChunk; }
constexpr std::int64_t chunk_ceil(std::int64_t k) { return chunk_floor(k + kChunk - 1); }

// One lane's firing sets for the centroid by chunks, in rule order: `all`
// holds `count` sets; `active` room for as many, the kernel's list of those
// that meet the current chunk, drawn again at each chunk bound.
struct LaneSets {
  const FiringSet *all = nullptr;
  std::int64_t count = 0;
  FiringSet *active = nullptr;
};

// The centroid sums of `used` lanes (at most kLanes) over the shared points
// z, on [from, to), both multiples of kChunk: chunk by chunk, each lane's
// aggregated set is built from +0 over its sets that meet the chunk, in rule
// order, every such set applied on all of the chunk (z and the grades are
// read up to `to`; grades are +-0 outside [lo, hi)); then weighted[l] +=
// z(k) a_l(k) and total[l] += a_l(k) for the chunk's points in increasing
// order. Which sets meet a chunk changes only at the `nbounds` chunks of
// `bounds`, in increasing order. `tiles` is room for kLanes chunks.
using CentroidByChunks = void (*)(const LaneSets *lanes, int used, const double *z,
                                  std::int64_t from, std::int64_t to, const std::int64_t *bounds,
                                  std::int64_t nbounds, double *tiles, double *weighted,
                                  double *total);

// For kLanes sets a_l over the shared points z: weighted[l] += z(k) a_l(k)
// and total[l] += a_l(k), for k from lo to hi - 1 in increasing order.
using CentroidSums = void (*)(const double *z, const double *const *lanes, std::int64_t lo,
                              std::int64_t hi, double *weighted, double *total);

// One sample's aggregated set on [from, to): chunk by chunk, out(k) is
// built from +0 over the sets that meet the chunk, in rule order, every such
// set applied on all of the chunk (so its grades must be +-0 on the chunk
// outside [lo, hi)). The list in `sets` is the work of `active`. Unless z is
// null, then sums[0] += z(k) out(k) and sums[1] += out(k) for k in
// increasing order, each chunk's sums taken while the next chunk is
// aggregated and finished before that chunk's own (the chain of additions
// then overlaps the aggregation).
using AggregateByChunks = void (*)(ActiveSets &active, std::int64_t from, std::int64_t to,
                                   double *out, const double *z, double *sums);

struct Kernels {
  ImplyAggregate imply_aggregate[kImplicationKinds][kAggregationKinds];
  CentroidByChunks centroid_by_chunks[kImplicationKinds][kAggregationKinds];
  AggregateByChunks aggregate_by_chunks[kImplicationKinds][kAggregationKinds];
  CentroidSums centroid_sums;
};

// The widest set this processor runs.
const Kernels &kernels();
// The baseline set, whatever the processor.
const Kernels &baseline_kernels();

// The kernel of a system's implication and aggregation codes.
inline ImplyAggregate imply_aggregate_for(const Kernels &kernels, std::int32_t implication,
                                          std::int32_t aggregation) {
  return kernels.imply_aggregate[implication_kind(implication)][aggregation_kind(aggregation)];
}

inline AggregateByChunks aggregate_by_chunks_for(const Kernels &kernels,
                                                 std::int32_t implication,
                                                 std::int32_t aggregation) {
  return kernels
      .aggregate_by_chunks[implication_kind(implication)][aggregation_kind(aggregation)];
}

inline CentroidByChunks centroid_by_chunks_for(const Kernels &kernels, std::int32_t implication,
                                               std::int32_t aggregation) {
  return kernels
      .centroid_by_chunks[implication_kind(implication)][aggregation_kind(aggregation)];
}

}  // namespace ovrin::fls::fast

#endif
