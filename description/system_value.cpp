#include "system_value.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/method_names.h"

namespace ovrin::description {
namespace {

using host::Value;

template <class V, class Table>
Value name_value(V value, const Table &table) {
  const std::string_view *name = model::name_of<V>(value, table);
  if (name == nullptr) throw std::invalid_argument("a class or method without a name");
  return Value::string(std::string(*name));
}

Value variable_value(const model::Variable &v) {
  std::vector<Value> terms;
  for (const model::Term &t : v.terms)
    terms.push_back(Value::typed_list(
        "mf", {{"name", Value::string(t.name)},
               {"type", name_value<membership::MfType>(t.type, membership::kMfTypeNames)},
               {"par", Value::row(t.parameters)}}));
  std::vector<std::pair<std::string, Value>> fields{{"name", Value::string(v.name)}};
  if (v.range) fields.emplace_back("range", Value::row({(*v.range)[0], (*v.range)[1]}));
  fields.emplace_back("mf", Value::list(std::move(terms)));
  return Value::typed_list("var", std::move(fields));
}

Value variables_value(const std::vector<model::Variable> &vs) {
  std::vector<Value> items;
  for (const model::Variable &v : vs) items.push_back(variable_value(v));
  return Value::list(std::move(items));
}

// nrules x (nin + nout + 2), column-major: terms, connective, weight.
Value rule_matrix(const model::System &s) {
  const std::size_t nin = s.inputs.size(), nout = s.outputs.size(), rows = s.rules.size();
  const std::size_t cols = nin + nout + 2;
  std::vector<double> m(rows * cols, 0.0);
  for (std::size_t r = 0; r < rows; ++r) {
    const model::Rule &rule = s.rules[r];
    if (rule.antecedents.size() != nin || rule.consequents.size() != nout)
      throw std::invalid_argument("rule " + std::to_string(r + 1) +
                                  " does not have one entry per variable");
    for (std::size_t i = 0; i < nin; ++i) m[i * rows + r] = rule.antecedents[i];
    for (std::size_t o = 0; o < nout; ++o) m[(nin + o) * rows + r] = rule.consequents[o];
    m[(nin + nout) * rows + r] = rule.connective;
    m[(nin + nout + 1) * rows + r] = rule.weight;
  }
  return Value::real(static_cast<int>(rows), static_cast<int>(cols), std::move(m));
}

}  // namespace

Value system_value(const model::System &s) {
  std::vector<std::pair<std::string, Value>> f;
  f.emplace_back("name", Value::string(s.name));
  f.emplace_back("type", name_value<fls::SystemType>(s.type, model::kSystemTypeNames));
  f.emplace_back("SNorm", name_value<operators::SNormClass>(s.snorm, operators::kSNormNames));
  if (s.snorm_parameter) f.emplace_back("SNormPar", Value::scalar(*s.snorm_parameter));
  f.emplace_back("TNorm", name_value<operators::TNormClass>(s.tnorm, operators::kTNormNames));
  if (s.tnorm_parameter) f.emplace_back("TNormPar", Value::scalar(*s.tnorm_parameter));
  f.emplace_back("Comp",
                 name_value<operators::ComplementClass>(s.complement, operators::kComplementNames));
  if (s.complement_parameter) f.emplace_back("CompPar", Value::scalar(*s.complement_parameter));
  if (s.type == fls::SystemType::Mamdani) {
    f.emplace_back("ImpMethod", name_value<fls::Implication>(s.implication, model::kImplicationNames));
    f.emplace_back("AggMethod", name_value<fls::Aggregation>(s.aggregation, model::kAggregationNames));
  }
  f.emplace_back("defuzzMethod",
                 name_value<defuzz::Method>(s.defuzzification, defuzz::kSystemMethodNames));
  f.emplace_back("input", variables_value(s.inputs));
  f.emplace_back("output", variables_value(s.outputs));
  f.emplace_back("rule", rule_matrix(s));
  return Value::typed_list("fls", std::move(f));
}

}  // namespace ovrin::description
