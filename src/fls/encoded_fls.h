// The encoded form of a fuzzy logic system: seven flat arrays that carry
// every code and parameter the inference engine needs, and no names.
//
//   fls_codes          7 integers: system type, s-norm, t-norm, complement,
//                      implication, aggregation, defuzzification
//   fls_params         3 reals: s-norm, t-norm and complement parameters
//   rule_weights       nrules reals
//   rule_codes         nrules x (nin + nout + 1) integers, column-major: the
//                      signed membership type code of every antecedent and
//                      consequent (0 when absent), then the connective
//   output_ranges      nout x 2 reals: [lower, upper] per output
//   antecedent_params  4 x (nin * nrules) reals: one slot per input and rule
//   consequent_params  P x (nout * nrules) reals: one slot per output and rule
//
// Slot (v, r) (0-based variable and rule) is column v * nrules + r. P, the
// consequent width, is 4 for a Mamdani system and nin + 1 for a
// Takagi-Sugeno system.
#ifndef OVRIN_FLS_ENCODED_FLS_H
#define OVRIN_FLS_ENCODED_FLS_H

#include <array>
#include <cstdint>
#include <optional>

#include "fls/engine.h"
#include "fls/inference_rules.h"
#include "fls/rule_layout.h"
#include "foundation/work_buffer.h"

namespace ovrin::fls {

enum class SystemType : std::int32_t { Mamdani = 0, TakagiSugeno = 1 };
enum class Implication : std::int32_t { Minimum = 0, Product = 1 };
// Code 2 is never stored; the engine reads every code but 0 and 1 as the
// probabilistic or.
enum class Aggregation : std::int32_t { Maximum = 0, Sum = 1, ProbabilisticOr = 3 };

// Positions inside fls_codes and fls_params (FlsCode, FlsParam) and the
// slot widths are shared with the engine, which reads these arrays.

// P for a system type and input count; nullopt when it does not fit the
// engine's 32-bit argument.
std::optional<std::int32_t> consequent_width(SystemType type, std::int32_t nin);

class EncodedFls {
 public:
  EncodedFls() = default;
  EncodedFls(const EncodedFls &) = delete;
  EncodedFls &operator=(const EncodedFls &) = delete;
  ~EncodedFls() { release(); }

  std::array<std::int32_t, 7> fls_codes{};
  std::array<double, 3> fls_params{};
  std::int32_t nin = 0;
  std::int32_t nout = 0;
  std::int32_t nrules = 0;
  std::int32_t consequent_width = 0;  // P; set by take_arrays()

  WorkBuffer<std::int32_t> rule_codes;
  WorkBuffer<double> rule_weights;
  WorkBuffer<double> antecedent_params;
  WorkBuffer<double> consequent_params;
  WorkBuffer<double> output_ranges;

  SystemType type() const {
    return runs_as_takagi_sugeno(fls_codes[kSystemType]) ? SystemType::TakagiSugeno
                                                         : SystemType::Mamdani;
  }

  RuleLayout layout() const { return RuleLayout{nin, nout, nrules}; }
  std::int64_t rule_code_columns() const { return layout().columns(); }
  std::int64_t rule_code_count() const { return std::int64_t{nrules} * rule_code_columns(); }
  std::int64_t antecedent_slots() const { return std::int64_t{nin} * nrules; }
  std::int64_t consequent_slots() const { return std::int64_t{nout} * nrules; }

  // Entry of rule r in column c of rule_codes (both 0-based).
  std::int32_t &rule_code(std::int32_t r, std::int64_t c) {
    return rule_codes.data()[layout().code(r, c)];
  }
  double *antecedent_slot(std::int32_t input, std::int32_t rule) {
    return antecedent_params.data() + layout().antecedent(rule, input) * kAntecedentWidth;
  }
  double *consequent_slot(std::int32_t output, std::int32_t rule) {
    return consequent_params.data() + layout().consequent_slot(rule, output) * consequent_width;
  }

  // The engine's read-only view of the arrays.
  EncodedSystem view() const {
    EncodedSystem s;
    s.fls_codes = fls_codes.data();
    s.fls_params = fls_params.data();
    s.rule_weights = rule_weights.data();
    s.rule_codes = rule_codes.data();
    s.output_ranges = output_ranges.data();
    s.antecedent_params = antecedent_params.data();
    s.consequent_params = consequent_params.data();
    s.consequent_width = consequent_width;
    s.nin = loop_count(nin);
    s.nout = loop_count(nout);
    s.nrules = loop_count(nrules);
    return s;
  }

  // Takes the five heap arrays for the counts and system type already set,
  // fixes P and zeroes the parameter slots and ranges. False when a size
  // cannot be represented or an allocation fails (the caller raises "No more
  // memory!").
  bool take_arrays();

  // Frees the heap arrays in the evaluator's order: rule codes, weights,
  // antecedent and consequent parameters, output ranges.
  void release();
};

}  // namespace ovrin::fls

#endif
