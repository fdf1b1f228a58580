// The rules of inference: which way a system type runs, how a firing
// strength implies an output set, how implied sets aggregate, how
// Takagi-Sugeno rule outputs accumulate, and the grade of an absent term.
// The plain engine and the fast evaluator (its vector loops and their scalar
// tails alike) take every rule from here, so a rule changes in one place and
// the bit-identity tests show the change everywhere.
//
// The element rules are templates over the lane type: double, or one of
// GCC's vector types, whose lanes round like scalars. They take references,
// so no vector crosses a call (its calling convention depends on the
// instruction set), and are always inlined, so the kernels built for another
// instruction set never share an out-of-line copy with baseline code.
#ifndef OVRIN_FLS_INFERENCE_RULES_H
#define OVRIN_FLS_INFERENCE_RULES_H

#include <cstdint>

#include "foundation/blas.h"
#include "operators/operator_classes.h"

#define OVRIN_LANE_RULE [[gnu::always_inline]] inline

namespace ovrin::fls {

// ---- System type ----------------------------------------------------------

inline constexpr std::int32_t kMamdani = 0;
inline constexpr std::int32_t kTakagiSugeno = 1;

enum class SystemTypeClass { Mamdani, TakagiSugeno, Unnamed };

constexpr SystemTypeClass classify_system_type(std::int32_t code) {
  if (code == kMamdani) return SystemTypeClass::Mamdani;
  if (code == kTakagiSugeno) return SystemTypeClass::TakagiSugeno;
  return SystemTypeClass::Unnamed;
}
// The engine runs an unnamed type as Mamdani.
constexpr bool runs_as_takagi_sugeno(std::int32_t code) {
  return classify_system_type(code) == SystemTypeClass::TakagiSugeno;
}
// The FLS block sizes its buffers by the type and refuses an unnamed one.
constexpr bool is_named_system_type(std::int32_t code) {
  return classify_system_type(code) != SystemTypeClass::Unnamed;
}

// ---- Firing ---------------------------------------------------------------

// A rule whose connective is 0 folds its terms with the s-norm (OR); any
// other connective, with the t-norm (AND).
constexpr bool combines_with_snorm(std::int32_t connective) { return connective == 0; }

// Whether a rule of this connective folds its terms with the min t-norm
// (operators::min_step) or the max s-norm (operators::max_step), given the
// system's t-norm and s-norm class codes: folds whose steps never fail, so
// a fast path may make them in place of the norm routine.
constexpr bool folds_by_min_or_max(std::int32_t connective, std::int32_t tnorm_class,
                                   std::int32_t snorm_class) {
  return combines_with_snorm(connective)
             ? snorm_class == static_cast<std::int32_t>(operators::SNormClass::Max)
             : tnorm_class == static_cast<std::int32_t>(operators::TNormClass::Min);
}

// An absent term grades every sample with the connective value: the neutral
// element of the fold for the connectives 0 (OR) and 1 (AND).
constexpr double absent_term_grade(std::int32_t connective) {
  return static_cast<double>(connective);
}

// ---- Mamdani: implication and aggregation ---------------------------------

// Code 0 is the minimum; every other code is the product.
enum ImplicationKind : int { kImplyMinimum = 0, kImplyProduct = 1 };
inline constexpr int kImplicationKinds = 2;
constexpr ImplicationKind implication_kind(std::int32_t code) {
  return code == 0 ? kImplyMinimum : kImplyProduct;
}

// Code 0 is the maximum, 1 the sum; every other code is the probabilistic or.
enum AggregationKind : int { kAggregateMaximum = 0, kAggregateSum = 1, kAggregateProbOr = 2 };
inline constexpr int kAggregationKinds = 3;
constexpr AggregationKind aggregation_kind(std::int32_t code) {
  return code == 0 ? kAggregateMaximum : code == 1 ? kAggregateSum : kAggregateProbOr;
}

// The aggregated set before any rule: +0 at every point.
inline constexpr double kEmptyAggregate = 0.0;

// implied := the implication of strength f on grade b. The minimum keeps b
// when f >= b, so a NaN on either side gives f.
template <ImplicationKind Kind, class Lane>
OVRIN_LANE_RULE void imply(const Lane &f, const Lane &b, Lane &implied) {
  if constexpr (Kind == kImplyMinimum)
    implied = f >= b ? b : f;
  else
    implied = f * b;
}

// The product implication over a whole set, as the plain engine applies it:
// through BLAS scaling, which is f * b(k) element by element.
inline void imply_product_on_set(double f, double *b, std::int64_t n) { blas::scal(n, f, b); }

// a := a aggregated with implied. The maximum keeps a when a >= implied.
template <AggregationKind Kind, class Lane>
OVRIN_LANE_RULE void aggregate(Lane &a, const Lane &implied) {
  if constexpr (Kind == kAggregateMaximum)
    a = a >= implied ? a : implied;
  else if constexpr (Kind == kAggregateSum)
    a = a + implied;
  else
    a = (a + implied) - a * implied;
}

// The same two rules for operands that are never NaN, where they become
// single minimum and maximum instructions: f < b ? f : b equals
// f >= b ? b : f, and x > a ? x : a equals a >= x ? a : x, for every pair of
// non-NaN values, signed zeros included (equal operands give b, and a).
template <ImplicationKind Kind, class Lane>
OVRIN_LANE_RULE void imply_without_nan(const Lane &f, const Lane &b, Lane &implied) {
  if constexpr (Kind == kImplyMinimum)
    implied = f < b ? f : b;
  else
    imply<Kind>(f, b, implied);
}
template <AggregationKind Kind, class Lane>
OVRIN_LANE_RULE void aggregate_without_nan(Lane &a, const Lane &implied) {
  if constexpr (Kind == kAggregateMaximum)
    a = implied > a ? implied : a;
  else
    aggregate<Kind>(a, implied);
}

// ---- Takagi-Sugeno: accumulation ------------------------------------------

// Defuzzification code 6 leaves the weighted sum; every other code divides
// it by the sum of the weighted strengths (the weighted average).
inline constexpr std::int32_t kWeightedSum = 6;
constexpr bool takagi_sugeno_averages(std::int32_t defuzzification) {
  return defuzzification != kWeightedSum;
}

// sum := sum + (f w) v: rule output v at strength f and weight w, added in
// rule order.
template <class Lane>
OVRIN_LANE_RULE void add_rule_output(Lane &sum, const Lane &f, const Lane &w, const Lane &v) {
  sum = sum + (f * w) * v;
}

// total += w f over n samples, through BLAS, in rule order.
inline void add_weighted_strength(std::int64_t n, double w, const double *f, double *total) {
  blas::axpy(n, w, f, total);
}

// The weighted average, unguarded: a zero total gives the IEEE quotient.
template <class Lane>
OVRIN_LANE_RULE void divide_by_total(Lane &sum, const Lane &total) {
  sum = sum / total;
}

}  // namespace ovrin::fls

#undef OVRIN_LANE_RULE

#endif
