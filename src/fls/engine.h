// The inference engine: evaluates an encoded fuzzy system on a matrix of
// input samples in one pass over the rules.
//
// Stage 1 computes every rule's firing strength for every sample; stage 2
// either samples, implies, aggregates and defuzzifies the Mamdani output sets
// or forms the Takagi-Sugeno weighted outputs. The engine allocates nothing:
// every array belongs to the caller. It trusts the arrays to match the
// counts (the encoder and the FLS block guarantee it) and stops at the first
// callee that fails, whose message has already gone to the sink.
#ifndef OVRIN_FLS_ENGINE_H
#define OVRIN_FLS_ENGINE_H

#include <climits>
#include <cstdint>

#include "fls/inference_rules.h"
#include "fls/rule_layout.h"
#include "foundation/error_sink.h"

namespace ovrin::fls {

// Positions inside fls_codes and fls_params.
enum FlsCode : int {
  kSystemType = 0,
  kSNormClass = 1,
  kTNormClass = 2,
  kComplementClass = 3,
  kImplication = 4,
  kAggregation = 5,
  kDefuzzification = 6,
};
enum FlsParam : int { kSNormParam = 0, kTNormParam = 1, kComplementParam = 2 };

inline constexpr std::int64_t kAntecedentWidth = 4;
inline constexpr std::int64_t kMamdaniConsequentWidth = 4;

// The membership type code of a signed rule entry (negative: the term's
// complement). The magnitude of INT32_MIN does not fit an int; INT32_MAX
// selects no type just the same.
inline int entry_type_code(std::int32_t entry) {
  if (entry == INT32_MIN) return INT32_MAX;
  return entry < 0 ? -entry : entry;
}

// An encoded system and its counts, read only. Matrices are column-major.
struct EncodedSystem {
  const std::int32_t *fls_codes = nullptr;    // 7 codes
  const double *fls_params = nullptr;         // 3: s-norm, t-norm, complement
  const double *rule_weights = nullptr;       // nrules
  const std::int32_t *rule_codes = nullptr;   // nrules x (nin + nout + 1)
  const double *output_ranges = nullptr;      // nout x 2: lower, upper bounds
  const double *antecedent_params = nullptr;  // 4 x (nin * nrules)
  const double *consequent_params = nullptr;  // P x (nout * nrules)
  std::int64_t consequent_width = 0;          // P
  std::int64_t nin = 0;
  std::int64_t nout = 0;
  std::int64_t nrules = 0;

  RuleLayout layout() const { return {nin, nout, nrules}; }
  // Rule r's entries (all from 0): the signed type code of its term on
  // input i or output o, its connective, and the parameters of each term.
  std::int32_t antecedent(std::int64_t r, std::int64_t i) const {
    return rule_codes[layout().antecedent(r, i)];
  }
  std::int32_t consequent(std::int64_t r, std::int64_t o) const {
    return rule_codes[layout().consequent(r, o)];
  }
  std::int32_t connective(std::int64_t r) const { return rule_codes[layout().connective(r)]; }
  const double *antecedent_params_of(std::int64_t r, std::int64_t i) const {
    return antecedent_params + layout().antecedent(r, i) * kAntecedentWidth;
  }
  const double *consequent_params_of(std::int64_t r, std::int64_t o) const {
    return consequent_params + layout().consequent_slot(r, o) * consequent_width;
  }
};

// The samples and the caller's buffers. Every count is non-negative; the
// BLAS calls take 32-bit counts, so nsamples and each resolution are split
// into 32-bit pieces where needed.
struct EngineArrays {
  const double *samples = nullptr;  // nsamples x nin
  std::int64_t nsamples = 0;
  const std::int32_t *resolution = nullptr;  // nout points per output (Mamdani)
  std::int64_t max_resolution = 0;           // >= every resolution (Mamdani)
  double *term_grades = nullptr;             // work, nsamples x nin
  double *firing_strengths = nullptr;        // out, nsamples x nrules
  double *sugeno_work = nullptr;             // work, nsamples (Takagi-Sugeno)
  double *mamdani_work = nullptr;            // work, 3 x max_resolution (Mamdani)
  double *outputs = nullptr;                 // out, nsamples x nout
};

// A 32-bit count as the engine's loops take it: 0 or less runs no loop.
inline std::int64_t loop_count(std::int32_t n) { return n > 0 ? std::int64_t{n} : 0; }

// The arrays of a call that holds its counts in 32 bits, as flsengine_ and
// evalfls do.
inline EngineArrays engine_arrays(const double *samples, std::int32_t nsamples,
                                  const std::int32_t *resolution, std::int32_t max_resolution,
                                  double *term_grades, double *firing_strengths,
                                  double *sugeno_work, double *mamdani_work, double *outputs) {
  EngineArrays a;
  a.samples = samples;
  a.nsamples = loop_count(nsamples);
  a.resolution = resolution;
  a.max_resolution = loop_count(max_resolution);
  a.term_grades = term_grades;
  a.firing_strengths = firing_strengths;
  a.sugeno_work = sugeno_work;
  a.mamdani_work = mamdani_work;
  a.outputs = outputs;
  return a;
}

// True on success. On failure the callee has raised its one message into
// `sink`; outputs and firing strengths are then partly written.
bool run_engine(const EncodedSystem &system, const EngineArrays &arrays, ErrorSink &sink);

}  // namespace ovrin::fls

#endif
