// A fuzzy logic system as plain values: what a system description says,
// with its names, methods and classes chosen, and nothing encoded yet.
//
// A System holds what a description can hold, right or wrong (a rule may
// name a term that does not exist, a parameter list may be short): the one
// validator judges it when it is encoded (model/encoded_system.h).
#ifndef OVRIN_MODEL_SYSTEM_H
#define OVRIN_MODEL_SYSTEM_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "defuzz/defuzz_methods.h"
#include "fls/encoded_fls.h"
#include "membership/membership_types.h"
#include "operators/operator_classes.h"

namespace ovrin::model {

// A membership function (inputs, Mamdani outputs) or an output function
// (Takagi-Sugeno outputs: constant, linear) and its parameters.
struct Term {
  std::string name;
  membership::MfType type = membership::MfType::Trimf;
  std::vector<double> parameters;

  bool operator==(const Term &) const = default;
};

struct Variable {
  std::string name;
  std::optional<std::array<double, 2>> range;  // [lower, upper]; outputs need one
  std::vector<Term> terms;

  bool operator==(const Variable &) const = default;
};

// A rule: for every input and then every output, the position (from 1) of
// its term, negative for the term's complement, 0 for none.
struct Rule {
  std::vector<std::int32_t> antecedents;  // one per input
  std::vector<std::int32_t> consequents;  // one per output
  std::int32_t connective = 0;            // 0: or (the s-norm); any other value, 1 as a rule: and (the t-norm)
  double weight = 1.0;

  bool operator==(const Rule &) const = default;
};

struct System {
  std::string name;
  fls::SystemType type = fls::SystemType::Mamdani;
  operators::SNormClass snorm = operators::SNormClass::Max;
  std::optional<double> snorm_parameter;  // read when the class takes one
  operators::TNormClass tnorm = operators::TNormClass::Min;
  std::optional<double> tnorm_parameter;
  operators::ComplementClass complement = operators::ComplementClass::One;
  std::optional<double> complement_parameter;
  fls::Implication implication = fls::Implication::Minimum;  // Mamdani only
  fls::Aggregation aggregation = fls::Aggregation::Maximum;  // Mamdani only
  defuzz::Method defuzzification = defuzz::Method::Centroid;
  std::vector<Variable> inputs;
  std::vector<Variable> outputs;
  std::vector<Rule> rules;

  bool operator==(const System &) const = default;
};

}  // namespace ovrin::model

#endif
