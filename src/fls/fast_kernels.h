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

// out(i) := the aggregation from +0, over j < m in that order, of
// imply(sets[j].f, sets[j].grades(k0 + i)), for i from 0 to len - 1: several
// rules at once on a stretch, the set held in registers between them.
using AggregateRules = void (*)(double *out, const FiringSet *sets, std::int64_t m,
                                std::int64_t k0, std::int64_t len);

// For kLanes sets a_l over the shared points z: weighted[l] += z(k) a_l(k)
// and total[l] += a_l(k), for k from lo to hi - 1 in increasing order.
using CentroidSums = void (*)(const double *z, const double *const *lanes, std::int64_t lo,
                              std::int64_t hi, double *weighted, double *total);

struct Kernels {
  ImplyAggregate imply_aggregate[kImplicationKinds][kAggregationKinds];
  AggregateRules aggregate_rules[kImplicationKinds][kAggregationKinds];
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

inline AggregateRules aggregate_rules_for(const Kernels &kernels, std::int32_t implication,
                                          std::int32_t aggregation) {
  return kernels.aggregate_rules[implication_kind(implication)][aggregation_kind(aggregation)];
}

}  // namespace ovrin::fls::fast

#endif
