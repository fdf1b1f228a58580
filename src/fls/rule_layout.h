// Where a rule's entries stand in the encoded arrays.
//
// rule_codes is nrules x (nin + nout + 1), column-major: the signed type
// code of every antecedent (one column per input), then of every consequent
// (one column per output), then the connective. The parameter arrays hold
// one slot per (variable, rule), variable-major: slot v * nrules + r, inputs
// and outputs counted apart. Every index here is 0-based and 64-bit.
#ifndef OVRIN_FLS_RULE_LAYOUT_H
#define OVRIN_FLS_RULE_LAYOUT_H

#include <cstdint>

namespace ovrin::fls {

struct RuleLayout {
  std::int64_t nin = 0;
  std::int64_t nout = 0;
  std::int64_t nrules = 0;

  std::int64_t columns() const { return nin + nout + 1; }
  // Index into rule_codes of rule r in column c.
  std::int64_t code(std::int64_t r, std::int64_t c) const { return c * nrules + r; }
  // Rule r's antecedent on input i: its rule code and its parameter slot.
  std::int64_t antecedent(std::int64_t r, std::int64_t i) const { return code(r, i); }
  // Rule r's consequent on output o in rule_codes.
  std::int64_t consequent(std::int64_t r, std::int64_t o) const { return code(r, nin + o); }
  // Rule r's consequent slot for output o in consequent_params.
  std::int64_t consequent_slot(std::int64_t r, std::int64_t o) const { return o * nrules + r; }
  // The consequent in rule_codes whose parameters are consequent slot k.
  std::int64_t consequent_of_slot(std::int64_t k) const { return nin * nrules + k; }
  // Rule r's connective in rule_codes.
  std::int64_t connective(std::int64_t r) const { return code(r, nin + nout); }
};

}  // namespace ovrin::fls

#endif
