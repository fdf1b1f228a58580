/*
 * Translates both ways between the network that training adjusts and the general system model.
 * Term indices count from 0 in the network and from 1 in the model, so each direction shifts them
 * by one. A network carries no names or ranges: to_network drops them, and naming_of collects them
 * from the same system so that to_system can put them back.
 */
#include "learn/generate/system_conversion.h"

#include <stdexcept>

#include "membership/membership_types.h"

namespace ovrin::learn {
namespace {

// The two enumerations are matched through the shape's name, not its numeric value, so either may
// be reordered freely.
membership::MfType library_type(TrainableShape shape) {
  const auto type = membership::mf_type_by_name(std::string(shape_name(shape)).c_str());
  if (!type) throw std::logic_error("a trainable shape the library does not know");
  return *type;
}

// Being noreturn, it lets to_network use a value straight after a failed test has been refused,
// with no else branch.
[[noreturn]] void refuse(const std::string &what) {
  throw std::invalid_argument("the system cannot be trained: " + what);
}

}  // namespace

NetworkNaming naming_of(const model::System &system) {
  NetworkNaming naming;
  naming.system = system.name;
  for (const auto &in : system.inputs) {
    naming.inputs.push_back(in.name);
    // An input without a range is given [0, 1]; a system without outputs keeps the default output
    // name and range.
    naming.input_ranges.push_back(in.range.value_or(std::array<double, 2>{0, 1}));
  }
  if (!system.outputs.empty()) {
    naming.output = system.outputs[0].name;
    if (system.outputs[0].range) naming.output_range = *system.outputs[0].range;
  }
  return naming;
}

std::vector<std::array<double, 2>> column_ranges(const DataMatrix &data, std::int64_t count) {
  std::vector<std::array<double, 2>> ranges;
  for (std::int64_t c = 0; c < count; ++c) {
    // The first row seeds both bounds, so the data need at least one row, and count may not exceed
    // the columns.
    std::array<double, 2> r{data(0, c), data(0, c)};
    for (std::int64_t k = 1; k < data.rows(); ++k) {
      r[0] = std::min(r[0], data(k, c));
      r[1] = std::max(r[1], data(k, c));
    }
    ranges.push_back(r);
  }
  return ranges;
}

model::System to_system(const SugenoNetwork &n, const NetworkNaming &naming) {
  check_network(n);
  model::System s;
  s.name = naming.system;
  // Type, t-norm and defuzzification are the values that to_network insists on, so a system
  // written here can be read back for more training.
  s.type = fls::SystemType::TakagiSugeno;
  s.tnorm = operators::TNormClass::Aprod;
  s.snorm = operators::SNormClass::Max;
  s.complement = operators::ComplementClass::One;
  s.defuzzification = defuzz::Method::WeightedAverage;
  for (std::size_t i = 0; i < n.inputs.size(); ++i) {
    model::Variable v;
    // The naming lists may be shorter than the inputs: generated_system passes no input names and
    // gets "input1", "input2" and so on. An input beyond the given ranges has its range left
    // unset.
    v.name = i < naming.inputs.size() ? naming.inputs[i] : "input" + std::to_string(i + 1);
    if (i < naming.input_ranges.size()) v.range = naming.input_ranges[i];
    for (std::size_t j = 0; j < n.inputs[i].size(); ++j)
      v.terms.push_back({"mf" + std::to_string(j + 1), library_type(n.inputs[i][j].shape),
                         n.inputs[i][j].params});
    s.inputs.push_back(std::move(v));
  }
  model::Variable out;
  out.name = naming.output;
  out.range = naming.output_range;
  const membership::MfType function =
      n.consequent == ConsequentKind::Linear ? membership::MfType::Linear : membership::MfType::Constant;
  // Function r and rule r are added in the same pass, which keeps consequent r + 1 pointing at the
  // rule's own coefficients.
  for (std::int64_t r = 0; r < n.rule_count(); ++r) {
    out.terms.push_back({"rule" + std::to_string(r + 1), function,
                         n.coefficients[static_cast<std::size_t>(r)]});
    model::Rule rule;
    // Terms {0, 2} of the network become antecedents {1, 3}.
    for (std::int64_t t : n.rules[static_cast<std::size_t>(r)])
      rule.antecedents.push_back(static_cast<std::int32_t>(t + 1));
    rule.consequents = {static_cast<std::int32_t>(r + 1)};
    rule.connective = 1;
    rule.weight = 1.0;
    s.rules.push_back(std::move(rule));
  }
  s.outputs.push_back(std::move(out));
  return s;
}

// Tests the system as it converts and refuses at the first thing training cannot take, so no
// partly built network is returned.
SugenoNetwork to_network(const model::System &s) {
  if (s.type != fls::SystemType::TakagiSugeno) refuse("it is not a Takagi-Sugeno system");
  if (s.outputs.size() != 1) refuse("it has " + std::to_string(s.outputs.size()) + " outputs, not one");
  if (s.defuzzification != defuzz::Method::WeightedAverage) refuse("its method is not the weighted average");
  SugenoNetwork n;
  for (std::size_t i = 0; i < s.inputs.size(); ++i) {
    std::vector<SugenoTerm> terms;
    for (std::size_t j = 0; j < s.inputs[i].terms.size(); ++j) {
      const model::Term &t = s.inputs[i].terms[j];
      const auto shape = trainable_shape(membership::mf_type_name(t.type));
      if (!shape)
        refuse("input " + s.inputs[i].name + ", term " + t.name + ": " +
               std::string(membership::mf_type_name(t.type)) + " is not a trainable shape");
      terms.push_back({*shape, t.parameters});
    }
    n.inputs.push_back(std::move(terms));
  }
  const auto &functions = s.outputs[0].terms;
  bool any_linear = false, any_constant = false;
  for (const model::Term &f : functions) {
    any_linear |= f.type == membership::MfType::Linear;
    any_constant |= f.type == membership::MfType::Constant;
  }
  if (any_linear && any_constant) refuse("its output mixes constant and linear functions");
  // The mixture is already ruled out, so one constant function settles the kind; an output with no
  // functions at all counts as linear.
  n.consequent = any_constant ? ConsequentKind::Constant : ConsequentKind::Linear;
  for (std::size_t r = 0; r < s.rules.size(); ++r) {
    const model::Rule &rule = s.rules[r];
    const std::string which = "rule " + std::to_string(r + 1);
    if (rule.connective == 0) refuse(which + " combines its terms with OR");
    // Placed after the OR test, so an OR rule is reported as such before the t-norm is questioned.
    if (s.tnorm != operators::TNormClass::Aprod) refuse("its AND is not the product (aprod)");
    if (rule.weight != 1.0) refuse(which + " has weight " + std::to_string(rule.weight) + ", not 1");
    // These sizes must be checked before the loop indexes s.inputs by antecedent and before
    // consequents[0] is read.
    if (rule.antecedents.size() != s.inputs.size() || rule.consequents.size() != 1)
      refuse(which + " does not have one entry per variable");
    std::vector<std::int64_t> terms;
    for (std::size_t i = 0; i < rule.antecedents.size(); ++i) {
      const std::int32_t a = rule.antecedents[i];
      // An entry of 0 leaves the input untested and a negative one complements the term, neither
      // of which a network rule can express. With three terms, 3 becomes index 2 and 4 is refused.
      if (a <= 0 || a > static_cast<std::int32_t>(s.inputs[i].terms.size()))
        refuse(which + " does not test input " + s.inputs[i].name + " with one of its terms");
      terms.push_back(a - 1);
    }
    const std::int32_t c = rule.consequents[0];
    // The sign is ignored when the function is looked up: 2 and -2 both select functions[1]. Zero
    // would give index -1, so it is refused first.
    if (c == 0 || std::abs(c) > static_cast<std::int32_t>(functions.size()))
      refuse(which + " names no output function");
    n.rules.push_back(std::move(terms));
    // Coefficients are copied per rule, so two rules that share a function get separate vectors,
    // and to_system later writes one function for each.
    n.coefficients.push_back(functions[static_cast<std::size_t>(std::abs(c) - 1)].parameters);
  }
  check_network(n);
  return n;
}

}  // namespace ovrin::learn
