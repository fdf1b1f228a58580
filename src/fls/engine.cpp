/*
 * Evaluates an encoded fuzzy system on a matrix of samples in two stages that share the caller's
 * arrays. The first grades each rule's antecedent terms and combines them into one column of
 * firing strengths per rule. The second reads those strengths, so it must run after the first, and
 * turns them into outputs by building and defuzzifying Mamdani sets or by summing Takagi-Sugeno
 * consequents. A callee that fails ends the run at once with false, leaving whatever was already
 * written in place.
 */
#include "fls/engine.h"
#include "fls/engine_stages.h"

#include <algorithm>
#include <span>

#include "defuzz/defuzzify.h"
#include "foundation/vector_helpers.h"
#include "membership/mf_dispatch.h"
#include "operators/complement.h"
#include "operators/norms.h"

namespace ovrin::fls {
namespace {

void fill(double *x, std::int64_t n, double v) { std::fill(x, x + n, v); }

}  // namespace

// Works rule by rule over all samples at once. The term_grades matrix is scratch that each rule
// overwrites, so only the strength columns outlive an iteration.
bool fire_rules(const EncodedSystem &system, const EngineArrays &a, ErrorSink &sink) {
  const std::int64_t ns = a.nsamples;
  const std::int32_t *codes = system.fls_codes;
  const double *params = system.fls_params;
  for (std::int64_t r = 0; r < system.nrules; ++r) {
    const std::int32_t connective = system.connective(r);
    for (std::int64_t i = 0; i < system.nin; ++i) {
      const std::int32_t entry = system.antecedent(r, i);
      double *grades = a.term_grades + i * ns;
      // The norm below reads all nin columns, so an input without a term still needs a grade;
      // skipping the fill would leave the previous rule's grades in the column.
      if (entry == 0) {
        fill(grades, ns, absent_term_grade(connective));
        continue;
      }
      if (!membership::evaluate_by_code(entry_type_code(entry), a.samples + i * ns, ns, 1,
                                        system.antecedent_params_of(r, i), grades, sink))
        return false;
      // entry_type_code dropped the sign, so the grades so far are those of the plain term; a
      // negative entry complements them in place.
      if (entry < 0 && !operators::complement_by_code(codes[kComplementClass], grades, ns, 1,
                                                      params + kComplementParam, grades, sink))
        return false;
    }
    double *strength = a.firing_strengths + r * ns;
    const bool ok =
        combines_with_snorm(connective)
            ? operators::snorm_by_code(codes[kSNormClass], a.term_grades, ns, system.nin,
                                       params + kSNormParam, strength, sink)
            : operators::tnorm_by_code(codes[kTNormClass], a.term_grades, ns, system.nin,
                                       params + kTNormParam, strength, sink);
    if (!ok) return false;
  }
  return true;
}

namespace {

// B := the implication of firing strength f on B.
void imply_on_set(ImplicationKind kind, double f, double *b, std::int64_t n) {
  if (kind == kImplyMinimum) {
    for (std::int64_t k = 0; k < n; ++k) imply<kImplyMinimum>(f, b[k], b[k]);
  } else {
    imply_product_on_set(f, b, n);
  }
}

// The kind is a template argument so that the switch in aggregate_sets runs once per set and not
// once per point.
template <AggregationKind Kind>
void aggregate_sets_as(double *a, const double *b, std::int64_t n) {
  for (std::int64_t k = 0; k < n; ++k) aggregate<Kind>(a[k], b[k]);
}

// A := A aggregated with B.
void aggregate_sets(AggregationKind kind, double *a, const double *b, std::int64_t n) {
  switch (kind) {
    case kAggregateMaximum:
      return aggregate_sets_as<kAggregateMaximum>(a, b, n);
    case kAggregateSum:
      return aggregate_sets_as<kAggregateSum>(a, b, n);
    case kAggregateProbOr:
      return aggregate_sets_as<kAggregateProbOr>(a, b, n);
  }
}

}  // namespace

// Stage 2, Mamdani, sample s: per output, the aggregated set A over the
// sample points Z of the output range, defuzzified. Rule weights take no
// part. The points and every consequent set are recomputed for each sample.
bool mamdani_sample_outputs(const EncodedSystem &system, const EngineArrays &a, std::int64_t s,
                            ErrorSink &sink) {
  const std::int32_t *codes = system.fls_codes;
  const ImplicationKind implication = implication_kind(codes[kImplication]);
  const AggregationKind aggregation = aggregation_kind(codes[kAggregation]);
  const std::int64_t ns = a.nsamples;
  // One buffer holds three segments of max_resolution values: with 101, they start at 0, 101 and
  // 202. A resolution above max_resolution would make them overlap.
  double *aggregated = a.mamdani_work;
  double *implied = a.mamdani_work + a.max_resolution;
  double *points = a.mamdani_work + 2 * a.max_resolution;
  for (std::int64_t o = 0; o < system.nout; ++o) {
    const std::int64_t n = std::max<std::int64_t>(a.resolution[o], 0);
    // The ranges are column-major, lower bounds first: with 3 outputs, output 1 has its bounds at
    // indices 1 and 4.
    even_spacing(system.output_ranges[o], system.output_ranges[system.nout + o],
                 std::span<double>(points, static_cast<std::size_t>(n)));
    // Each output starts from an empty set; if no rule concludes on it, the defuzzifier receives
    // exactly this set.
    fill(aggregated, n, kEmptyAggregate);
    for (std::int64_t r = 0; r < system.nrules; ++r) {
      const std::int32_t entry = system.consequent(r, o);
      if (entry == 0) continue;
      if (!membership::evaluate_by_code(entry_type_code(entry), points, n, 1,
                                        system.consequent_params_of(r, o), implied, sink))
        return false;
      if (entry < 0 &&
          !operators::complement_by_code(codes[kComplementClass], implied, n, 1,
                                         system.fls_params + kComplementParam, implied, sink))
        return false;
      // Implication comes after the complement, since it overwrites the grades that the complement
      // needs.
      imply_on_set(implication, a.firing_strengths[r * ns + s], implied, n);
      aggregate_sets(aggregation, aggregated, implied, n);
    }
    if (!defuzz::defuzzify_by_code(codes[kDefuzzification], points, n, aggregated,
                                   a.outputs[o * ns + s], sink))
      return false;
  }
  return true;
}

namespace {

// Stage 2, Mamdani: every sample in turn.
bool mamdani_outputs(const EncodedSystem &system, const EngineArrays &a, ErrorSink &sink) {
  for (std::int64_t s = 0; s < a.nsamples; ++s)
    if (!mamdani_sample_outputs(system, a, s, sink)) return false;
  return true;
}

}  // namespace

// Stage 2, Takagi-Sugeno: outputs(s, o) is the sum over the rules that
// conclude on o of (strength x weight) x consequent value, divided, for the
// weighted average, by the sum of weight x strength over the same rules. The
// division is unguarded: a zero sum gives the IEEE quotient.
bool takagi_sugeno_outputs(const EncodedSystem &system, const EngineArrays &a, ErrorSink &sink) {
  const std::int64_t ns = a.nsamples;
  double *values = a.sugeno_work;
  // Rules accumulate into outputs, so they must start at zero. An output that no rule concludes on
  // stays 0 as a sum, but becomes 0/0, a NaN, as an average.
  fill(a.outputs, ns * system.nout, 0.0);
  for (std::int64_t r = 0; r < system.nrules; ++r) {
    const double w = system.rule_weights[r];
    const double *strength = a.firing_strengths + r * ns;
    for (std::int64_t o = 0; o < system.nout; ++o) {
      const std::int32_t entry = system.consequent(r, o);  // its sign is not used
      if (entry == 0) continue;
      // Unlike an antecedent, which gets one input column, a consequent is given the whole samples
      // matrix with all nin inputs.
      if (!membership::evaluate_by_code(entry_type_code(entry), a.samples, ns, system.nin,
                                        system.consequent_params_of(r, o), values, sink))
        return false;
      double *out = a.outputs + o * ns;
      for (std::int64_t s = 0; s < ns; ++s) add_rule_output(out[s], strength[s], w, values[s]);
    }
  }
  // For the other methods the weighted sums are already the result.
  if (!takagi_sugeno_averages(system.fls_codes[kDefuzzification])) return true;

  // The consequent values are no longer needed here, so their buffer is reused for the totals.
  double *total = a.sugeno_work;
  for (std::int64_t o = 0; o < system.nout; ++o) {
    fill(total, ns, 0.0);
    // Skips the same zero entries as the sum above, so that numerator and denominator cover the
    // same rules.
    for (std::int64_t r = 0; r < system.nrules; ++r)
      if (system.consequent(r, o) != 0)
        add_weighted_strength(ns, system.rule_weights[r], a.firing_strengths + r * ns, total);
    double *out = a.outputs + o * ns;
    // With strengths 0.5 and 0.25, weights of 1 and values 10 and 20, out holds 10 and total 0.75,
    // which gives about 13.33.
    for (std::int64_t s = 0; s < ns; ++s) divide_by_total(out[s], total[s]);
  }
  return true;
}

bool run_engine(const EncodedSystem &system, const EngineArrays &arrays, ErrorSink &sink) {
  if (!fire_rules(system, arrays, sink)) return false;
  if (runs_as_takagi_sugeno(system.fls_codes[kSystemType]))
    return takagi_sugeno_outputs(system, arrays, sink);
  return mamdani_outputs(system, arrays, sink);
}

}  // namespace ovrin::fls
