#include "fls/engine.h"

#include <algorithm>
#include <climits>
#include <span>

#include "defuzz/defuzzify.h"
#include "foundation/blas.h"
#include "foundation/vector_helpers.h"
#include "membership/mf_dispatch.h"
#include "operators/complement.h"
#include "operators/norms.h"

namespace ovrin::fls {
namespace {

void fill(double *x, std::int64_t n, double v) { std::fill(x, x + n, v); }

// BLAS counts are 32-bit: longer vectors go through in pieces, which gives
// the same elements as one call since both routines work element by element.
int piece_of(std::int64_t remaining) {
  return static_cast<int>(std::min<std::int64_t>(remaining, INT_MAX));
}
void scale(std::int64_t n, double alpha, double *x) {
  for (std::int64_t done = 0; done < n;) {
    const int piece = piece_of(n - done);
    blas::scal(piece, alpha, x + done);
    done += piece;
  }
}
void add_scaled(std::int64_t n, double alpha, const double *x, double *y) {
  for (std::int64_t done = 0; done < n;) {
    const int piece = piece_of(n - done);
    blas::axpy(piece, alpha, x + done, y + done);
    done += piece;
  }
}

// Reads the encoded arrays by rule, input and output (all from 0).
class Rules {
 public:
  explicit Rules(const EncodedSystem &s) : s_(s) {}

  std::int32_t antecedent(std::int64_t r, std::int64_t i) const {
    return s_.rule_codes[i * s_.nrules + r];
  }
  std::int32_t consequent(std::int64_t r, std::int64_t o) const {
    return s_.rule_codes[(s_.nin + o) * s_.nrules + r];
  }
  std::int32_t connective(std::int64_t r) const {
    return s_.rule_codes[(s_.nin + s_.nout) * s_.nrules + r];
  }
  const double *antecedent_params(std::int64_t r, std::int64_t i) const {
    return s_.antecedent_params + (i * s_.nrules + r) * kAntecedentWidth;
  }
  const double *consequent_params(std::int64_t r, std::int64_t o) const {
    return s_.consequent_params + (o * s_.nrules + r) * s_.consequent_width;
  }
  double weight(std::int64_t r) const { return s_.rule_weights[r]; }
  int code(FlsCode which) const { return s_.fls_codes[which]; }
  const double *param(FlsParam which) const { return s_.fls_params + which; }

 private:
  const EncodedSystem &s_;
};

// Stage 1: column r of firing_strengths is rule r's strength for every
// sample. An absent term grades every sample with the connective value, the
// neutral element of the combination for the connectives 0 (OR) and 1 (AND).
bool fire_rules(const EncodedSystem &system, const EngineArrays &a, ErrorSink &sink) {
  const Rules rules(system);
  const std::int64_t ns = a.nsamples;
  for (std::int64_t r = 0; r < system.nrules; ++r) {
    const std::int32_t connective = rules.connective(r);
    for (std::int64_t i = 0; i < system.nin; ++i) {
      const std::int32_t entry = rules.antecedent(r, i);
      double *grades = a.term_grades + i * ns;
      if (entry == 0) {
        fill(grades, ns, static_cast<double>(connective));
        continue;
      }
      if (!membership::evaluate_by_code(entry_type_code(entry), a.samples + i * ns, ns, 1,
                                        rules.antecedent_params(r, i), grades, sink))
        return false;
      if (entry < 0 && !operators::complement_by_code(rules.code(kComplementClass), grades, ns, 1,
                                                      rules.param(kComplementParam), grades, sink))
        return false;
    }
    double *strength = a.firing_strengths + r * ns;
    const bool ok =
        connective == 0
            ? operators::snorm_by_code(rules.code(kSNormClass), a.term_grades, ns, system.nin,
                                       rules.param(kSNormParam), strength, sink)
            : operators::tnorm_by_code(rules.code(kTNormClass), a.term_grades, ns, system.nin,
                                       rules.param(kTNormParam), strength, sink);
    if (!ok) return false;
  }
  return true;
}

// B := the implication of firing strength f on B.
void imply(int implication, double f, double *b, std::int64_t n) {
  if (implication == kMinimumImplication) {
    // B(k) stays when f >= B(k): a NaN on either side gives f.
    for (std::int64_t k = 0; k < n; ++k)
      if (!(f >= b[k])) b[k] = f;
  } else {
    scale(n, f, b);
  }
}

// A := A combined with B; every code but maximum and sum is probabilistic or.
void aggregate(int aggregation, double *a, const double *b, std::int64_t n) {
  if (aggregation == kMaximumAggregation) {
    for (std::int64_t k = 0; k < n; ++k)
      if (!(a[k] >= b[k])) a[k] = b[k];
  } else if (aggregation == kSumAggregation) {
    for (std::int64_t k = 0; k < n; ++k) a[k] = a[k] + b[k];
  } else {
    for (std::int64_t k = 0; k < n; ++k) a[k] = (a[k] + b[k]) - a[k] * b[k];
  }
}

// Stage 2, Mamdani: per sample and output, the aggregated set A over the
// sample points Z of the output range, defuzzified. Rule weights take no
// part. The points and every consequent set are recomputed for each sample.
bool mamdani_outputs(const EncodedSystem &system, const EngineArrays &a, ErrorSink &sink) {
  const Rules rules(system);
  const std::int64_t ns = a.nsamples;
  double *aggregated = a.mamdani_work;
  double *implied = a.mamdani_work + a.max_resolution;
  double *points = a.mamdani_work + 2 * a.max_resolution;
  for (std::int64_t s = 0; s < ns; ++s) {
    for (std::int64_t o = 0; o < system.nout; ++o) {
      const std::int64_t n = std::max<std::int64_t>(a.resolution[o], 0);
      even_spacing(system.output_ranges[o], system.output_ranges[system.nout + o],
                   std::span<double>(points, static_cast<std::size_t>(n)));
      fill(aggregated, n, 0.0);
      for (std::int64_t r = 0; r < system.nrules; ++r) {
        const std::int32_t entry = rules.consequent(r, o);
        if (entry == 0) continue;
        if (!membership::evaluate_by_code(entry_type_code(entry), points, n, 1,
                                          rules.consequent_params(r, o), implied, sink))
          return false;
        if (entry < 0 &&
            !operators::complement_by_code(rules.code(kComplementClass), implied, n, 1,
                                           rules.param(kComplementParam), implied, sink))
          return false;
        imply(rules.code(kImplication), a.firing_strengths[r * ns + s], implied, n);
        aggregate(rules.code(kAggregation), aggregated, implied, n);
      }
      if (!defuzz::defuzzify_by_code(rules.code(kDefuzzification), points, n, aggregated,
                                     a.outputs[o * ns + s], sink))
        return false;
    }
  }
  return true;
}

// Stage 2, Takagi-Sugeno: outputs(s, o) is the sum over the rules that
// conclude on o of (strength x weight) x consequent value, divided, for the
// weighted average, by the sum of weight x strength over the same rules. The
// division is unguarded: a zero sum gives the IEEE quotient.
bool takagi_sugeno_outputs(const EncodedSystem &system, const EngineArrays &a, ErrorSink &sink) {
  const Rules rules(system);
  const std::int64_t ns = a.nsamples;
  double *values = a.sugeno_work;
  fill(a.outputs, ns * system.nout, 0.0);
  for (std::int64_t r = 0; r < system.nrules; ++r) {
    const double w = rules.weight(r);
    const double *strength = a.firing_strengths + r * ns;
    for (std::int64_t o = 0; o < system.nout; ++o) {
      const std::int32_t entry = rules.consequent(r, o);  // its sign is not used
      if (entry == 0) continue;
      if (!membership::evaluate_by_code(entry_type_code(entry), a.samples, ns, system.nin,
                                        rules.consequent_params(r, o), values, sink))
        return false;
      double *out = a.outputs + o * ns;
      for (std::int64_t s = 0; s < ns; ++s) out[s] = out[s] + (strength[s] * w) * values[s];
    }
  }
  if (rules.code(kDefuzzification) == kWeightedSum) return true;

  double *total = a.sugeno_work;
  for (std::int64_t o = 0; o < system.nout; ++o) {
    fill(total, ns, 0.0);
    for (std::int64_t r = 0; r < system.nrules; ++r)
      if (rules.consequent(r, o) != 0)
        add_scaled(ns, rules.weight(r), a.firing_strengths + r * ns, total);
    double *out = a.outputs + o * ns;
    for (std::int64_t s = 0; s < ns; ++s) out[s] = out[s] / total[s];
  }
  return true;
}

}  // namespace

bool run_engine(const EncodedSystem &system, const EngineArrays &arrays, ErrorSink &sink) {
  if (!fire_rules(system, arrays, sink)) return false;
  if (system.fls_codes[kSystemType] == kTakagiSugeno)
    return takagi_sugeno_outputs(system, arrays, sink);
  return mamdani_outputs(system, arrays, sink);
}

}  // namespace ovrin::fls
