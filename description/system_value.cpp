/*
 * Converts between model::System and a typed list of named fields, in both directions. Going out,
 * system_value builds the fields in a fixed order and packs the rules into one matrix; coming
 * back, system_of_value looks fields up by name, reads the variables first and then cuts the
 * matrix by their counts. Classes and methods travel as names, through the same tables both ways.
 * Whatever cannot be converted ends in std::invalid_argument, and on the way back the message
 * carries the path of the field.
 */
#include "system_value.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/name_match.h"
#include "model/method_names.h"
#include "ovrin.h"

namespace ovrin::description {
namespace {

using host::Value;

template <class V, class Table>
Value name_value(V value, const Table &table) {
  // A value missing from its table has no name to write, so the null result becomes an exception
  // before it is dereferenced.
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
  // A variable without a range gets no such field at all, which variables_of reads back as an
  // unset range.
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
    // The loops below index nin antecedents and nout consequents, so a rule of another length has
    // to be stopped here.
    if (rule.antecedents.size() != nin || rule.consequents.size() != nout)
      throw std::invalid_argument("rule " + std::to_string(r + 1) +
                                  " does not have one entry per variable");
    for (std::size_t i = 0; i < nin; ++i) m[i * rows + r] = rule.antecedents[i];
    // Entry (r, c) sits at c * rows + r. With 2 inputs, 1 output and 3 rules, the consequent of
    // the second rule (r = 1) goes to (2 + 0) * 3 + 1 = 7 and its weight to (2 + 1 + 1) * 3 + 1 =
    // 13.
    for (std::size_t o = 0; o < nout; ++o) m[(nin + o) * rows + r] = rule.consequents[o];
    m[(nin + nout) * rows + r] = rule.connective;
    m[(nin + nout + 1) * rows + r] = rule.weight;
  }
  return Value::real(static_cast<int>(rows), static_cast<int>(cols), std::move(m));
}

// Being [[noreturn]], it lets callers use a pointer or an optional right after the check that
// leads here.
[[noreturn]] void refuse(const std::string &field, const std::string &why) {
  throw std::invalid_argument("field \"" + field + "\": " + why);
}

const Value &field_of(const Value &tlist, const std::string &name, const std::string &path) {
  // The field is looked up in a typed list alone, so an entry of another kind is reported as a
  // missing field.
  const Value *v = tlist.kind() == Value::Kind::TypedList ? tlist.field(name) : nullptr;
  if (v == nullptr) refuse(path + name, "missing");
  return *v;
}

std::string text_of(const Value &tlist, const std::string &name, const std::string &path) {
  const Value *v = tlist.kind() == Value::Kind::TypedList ? tlist.field(name) : nullptr;
  // A missing field reads as empty text instead of being refused; a present one must hold exactly
  // one string.
  if (v == nullptr) return "";
  if (v->kind() != Value::Kind::String || v->texts().size() != 1)
    refuse(path + name, "not one string");
  return v->texts().front();
}

template <class V, class Table>
V named(const Value &tlist, const std::string &name, const Table &table, const std::string &path) {
  const std::string text = text_of(tlist, name, path);
  const auto value = select_by_name<V>(text.c_str(), table);
  if (!value) refuse(path + name, "\"" + text + "\" is not a known name");
  return *value;
}

// Lenient where text_of is strict: a missing, non-real or empty parameter comes back as unset, and
// of a longer one the first element counts.
std::optional<double> parameter_of(const Value &tlist, const char *name) {
  const Value *v = tlist.field(name);
  if (v == nullptr || v->kind() != Value::Kind::Real || v->reals().empty()) return std::nullopt;
  return v->reals().front();
}

std::vector<model::Variable> variables_of(const Value &list, const std::string &path) {
  if (list.kind() != Value::Kind::List) refuse(path, "not a list");
  std::vector<model::Variable> out;
  for (std::size_t k = 0; k < list.items().size(); ++k) {
    const Value &v = list.items()[k];
    // Positions in messages count from 1 and nest: the type of the second set of the first input
    // is reported as input[1].mf[2].type.
    const std::string at = path + "[" + std::to_string(k + 1) + "].";
    model::Variable variable;
    variable.name = text_of(v, "name", at);
    // A range that is not two real numbers is left unset instead of being refused.
    if (const Value *r = v.kind() == Value::Kind::TypedList ? v.field("range") : nullptr;
        r != nullptr && r->kind() == Value::Kind::Real && r->size() == 2)
      variable.range = std::array<double, 2>{r->reals()[0], r->reals()[1]};
    const Value &mfs = field_of(v, "mf", at);
    for (std::size_t t = 0; t < mfs.items().size(); ++t) {
      const Value &mf = mfs.items()[t];
      const std::string mf_at = at + "mf[" + std::to_string(t + 1) + "].";
      model::Term term;
      term.name = text_of(mf, "name", mf_at);
      term.type = named<membership::MfType>(mf, "type", membership::kMfTypeNames, mf_at);
      const Value &par = field_of(mf, "par", mf_at);
      if (par.kind() != Value::Kind::Real) refuse(mf_at + "par", "not real");
      term.parameters = par.reals();
      variable.terms.push_back(std::move(term));
    }
    out.push_back(std::move(variable));
  }
  return out;
}

}  // namespace

model::System system_of_value(const Value &d) {
  if (d.kind() != Value::Kind::TypedList) throw std::invalid_argument("not a typed list");
  model::System s;
  s.name = text_of(d, "name", "");
  s.type = named<fls::SystemType>(d, "type", model::kSystemTypeNames, "");
  s.snorm = named<operators::SNormClass>(d, "SNorm", operators::kSNormNames, "");
  // The parameter is read only when the class takes one, so a leftover SNormPar beside another
  // class does not reach the System.
  if (operators::takes_parameter(s.snorm)) s.snorm_parameter = parameter_of(d, "SNormPar");
  s.tnorm = named<operators::TNormClass>(d, "TNorm", operators::kTNormNames, "");
  if (operators::takes_parameter(s.tnorm)) s.tnorm_parameter = parameter_of(d, "TNormPar");
  s.complement = named<operators::ComplementClass>(d, "Comp", operators::kComplementNames, "");
  if (operators::takes_parameter(s.complement))
    s.complement_parameter = parameter_of(d, "CompPar");
  // For another type these two fields are not read, and the members keep the values of a fresh
  // System.
  if (s.type == fls::SystemType::Mamdani) {
    s.implication = named<fls::Implication>(d, "ImpMethod", model::kImplicationNames, "");
    s.aggregation = named<fls::Aggregation>(d, "AggMethod", model::kAggregationNames, "");
  }
  s.defuzzification = named<defuzz::Method>(d, "defuzzMethod", defuzz::kSystemMethodNames, "");
  s.inputs = variables_of(field_of(d, "input", ""), "input");
  s.outputs = variables_of(field_of(d, "output", ""), "output");
  const Value &rules = field_of(d, "rule", "");
  const std::size_t nin = s.inputs.size(), nout = s.outputs.size();
  // The expected width depends on both variable lists, so the rules come last. The check also
  // bounds the column indices used below: 2 inputs and 1 output need 2 + 1 + 2 = 5 columns.
  if (rules.kind() != Value::Kind::Real || static_cast<std::size_t>(rules.cols()) != nin + nout + 2)
    refuse("rule", "not a matrix of " + std::to_string(nin + nout + 2) + " columns");
  // The library's own truncation (its exported helper: this reader runs over
  // the shared library as well as its static archive).
  auto entry = [&](int r, std::size_t c) {
    const double x = rules.at(r, static_cast<int>(c));
    int k = 0;
    const int one = 1;
    dicopy_(&x, &k, &one);
    return static_cast<std::int32_t>(k);
  };
  for (int r = 0; r < rules.rows(); ++r) {
    model::Rule rule;
    for (std::size_t i = 0; i < nin; ++i) rule.antecedents.push_back(entry(r, i));
    for (std::size_t o = 0; o < nout; ++o) rule.consequents.push_back(entry(r, nin + o));
    rule.connective = entry(r, nin + nout);
    // The weight is the last column and stays a double; the other columns go through the
    // truncation in entry.
    rule.weight = rules.at(r, static_cast<int>(nin + nout + 1));
    s.rules.push_back(std::move(rule));
  }
  return s;
}

Value system_value(const model::System &s) {
  std::vector<std::pair<std::string, Value>> f;
  f.emplace_back("name", Value::string(s.name));
  f.emplace_back("type", name_value<fls::SystemType>(s.type, model::kSystemTypeNames));
  f.emplace_back("SNorm", name_value<operators::SNormClass>(s.snorm, operators::kSNormNames));
  // Parameters are written only when set, so a field's position can shift; system_of_value finds
  // fields by name and does not depend on it.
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
