/*
 * Turns the typed list of a fuzzy system into a plain structure of variables, terms and rules, and
 * back. The inward direction checks as it goes and throws at the first thing it cannot carry over.
 * Its order matters: the operators come first, then the variables with their terms, and the rules
 * last, because a rule entry is checked against the number of terms of its variable. What results
 * has variable and term names that are identifiers, whole-number rule entries and parameter rows
 * of the right length. The outward direction relies on this and checks nothing.
 */
#include "formats/plain_system.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "formats/format_error.h"
#include "formats/number_text.h"
#include "formats/plain_text.h"
#include "foundation/name_match.h"

namespace ovrin::formats {

using host::Value;

namespace {

// The words of the rule grammar of both languages, and FCL's end of a
// variable list: a name equal to one of them (in any case) would be read as
// the keyword.
constexpr std::array<std::string_view, 13> kKeywords{
    "if",  "is",   "and",      "or",     "then",      "with",   "not",
    "any", "very", "somewhat", "seldom", "extremely", "end_var"};

class TypedListReader {
 public:
  TypedListReader(std::string source, std::string_view language)
      : source_(std::move(source)), language_(language) {}

  [[noreturn]] void fail(const std::string &field, const std::string &what) const {
    throw FormatError(source_, 0, field, what);
  }

  const Value &field(const Value &tlist, const std::string &name, const std::string &path) const {
    const Value *v = tlist.field(name);
    if (v == nullptr) fail(path + name, "missing");
    return *v;
  }

  // Nothing means that the field is absent. A field that is there but holds another kind, or
  // several strings, is an error, so a caller's fallback never hides it.
  std::optional<std::string> optional_text(const Value &tlist, const std::string &name,
                                           const std::string &path) const {
    const Value *v = tlist.field(name);
    if (v == nullptr) return std::nullopt;
    if (v->kind() != Value::Kind::String || v->texts().size() != 1)
      fail(path + name, "must be a single string");
    return v->texts().front();
  }

  std::string text(const Value &tlist, const std::string &name, const std::string &path) const {
    const auto t = optional_text(tlist, name, path);
    if (!t) fail(path + name, "missing");
    return *t;
  }

  template <class V, class Table>
  V by_name(const Value &system, const std::string &name, const Table &table) const {
    const std::string ours = text(system, name, "");
    const auto value = select_by_name<V>(ours.c_str(), table);
    if (!value) fail(name, "\"" + ours + "\" is not a known name");
    return *value;
  }

  // The fallback stands in for a missing name only and passes the same test. An empty name that is
  // given is refused, not replaced.
  std::string name(const Value &tlist, const std::string &path, std::string fallback) const {
    const std::string n = optional_text(tlist, "name", path + ".").value_or(std::move(fallback));
    if (!is_identifier(n))
      fail(path + ".name", "\"" + n + "\" is no " + std::string(language_) +
                               " name (a letter or '_', then letters, digits or '_', and no "
                               "keyword)");
    return n;
  }

  // `inputs` is the system's number of inputs, which fixes the length of a linear term's row.
  // plain_system_of() requires a range of outputs and lets inputs go without one.
  PlainVariable variable(const Value &var, const std::string &path, const std::string &fallback,
                         std::int64_t inputs, bool range_required) const {
    if (var.kind() != Value::Kind::TypedList) fail(path, "must be a typed list");
    PlainVariable v;
    v.name = name(var, path, fallback);
    if (const Value *range = var.field("range")) {
      if (range->kind() != Value::Kind::Real || range->size() != 2)
        fail(path + ".range", "must be a real row of two elements");
      v.range = std::array<double, 2>{range->reals()[0], range->reals()[1]};
    } else if (range_required) {
      fail(path + ".range", "missing");
    }
    const Value &mf = field(var, "mf", path + ".");
    if (mf.kind() != Value::Kind::List) fail(path + ".mf", "must be a list");
    std::set<std::string> names;
    for (std::size_t j = 0; j < mf.items().size(); ++j) {
      const std::string mf_path = path + ".mf[" + std::to_string(j + 1) + "]";
      const Value &m = mf.items()[j];
      if (m.kind() != Value::Kind::TypedList) fail(mf_path, "must be a typed list");
      PlainTerm t;
      t.name = name(m, mf_path, "mf" + std::to_string(j + 1));
      if (!names.insert(t.name).second)
        fail(mf_path + ".name", "\"" + t.name + "\" names two terms of " + v.name);
      const std::string type = text(m, "type", mf_path + ".");
      const auto kind = membership::mf_type_by_name(type.c_str());
      if (!kind) fail(mf_path + ".type", "\"" + type + "\" is not a membership function type");
      t.type = *kind;
      // For linear terms the count depends on the inputs: with two of them the row is a1 a2 b,
      // three numbers. The number of inputs is capped at 1048576 before it is narrowed to int, so
      // the cast cannot change the value.
      const int count = membership::parameter_count(
          *kind, static_cast<int>(std::min<std::int64_t>(inputs, 1 << 20)));
      const Value &par = field(m, "par", mf_path + ".");
      // A width of `count` and at least one row guarantee enough elements for the copy below.
      // Further rows are allowed but shift what is read: the matrix [0 5 10; 1 6 11] gives 0, 1,
      // 5.
      if (par.kind() != Value::Kind::Real || par.cols() != count || par.rows() < 1)
        fail(mf_path + ".par", std::string(membership::mf_type_name(*kind)) + " takes a row of " +
                                   std::to_string(count) + " parameters");
      // The first `count` elements in column order, as the library reads them.
      t.par.assign(par.reals().begin(), par.reals().begin() + count);
      v.terms.push_back(std::move(t));
    }
    return v;
  }

 private:
  std::string source_;
  std::string_view language_;
};

// A rule entry as the library reads it: truncated toward zero, within the
// 32-bit range.
std::optional<int> truncated_entry(double v) {
  // The bound also leaves out -2147483648 itself, so std::abs of an entry is always defined. 1.9
  // gives 1, -1.9 gives -1 and -0.5 gives 0.
  if (!(std::fabs(v) < 2147483648.0)) return std::nullopt;  // NaN fails too
  return static_cast<int>(std::trunc(v));
}

}  // namespace

std::optional<std::string> rule_matrix_refusal(std::size_t rules, const PlainSystem &system) {
  const auto cols = static_cast<std::int64_t>(system.inputs.size() + system.outputs.size() + 2);
  const auto count = static_cast<std::int64_t>(rules);
  // Dividing the limit avoids a product that could overflow, and a count of 0 must leave before
  // the division. With a limit of 10 and 3 rules, 10 / 3 is 3, so 3 columns pass (9 entries) and 4
  // do not (12).
  if (count == 0 || cols <= kMostRuleEntries / count) return std::nullopt;
  return "a rule matrix of " + std::to_string(count) + " x " + std::to_string(cols) +
         " entries is too large (at most " + std::to_string(kMostRuleEntries) + ")";
}

bool is_identifier(std::string_view name) {
  if (name.empty()) return false;
  const auto first = static_cast<unsigned char>(name.front());
  if (!std::isalpha(first) && first != '_') return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  const std::string l = lower(name);
  return std::find(kKeywords.begin(), kKeywords.end(), l) == kKeywords.end();
}

PlainSystem plain_system_of(const Value &system, const std::string &source,
                            std::string_view language, std::string_view fallback_name) {
  const TypedListReader r(source, language);
  if (system.kind() != Value::Kind::TypedList) r.fail("", "the system must be a typed list");
  PlainSystem s;
  const auto type = r.by_name<fls::SystemType>(system, "type", fls::kSystemTypeNames);
  s.mamdani = type == fls::SystemType::Mamdani;
  s.tnorm = r.by_name<operators::TNormClass>(system, "TNorm", operators::kTNormNames);
  s.snorm = r.by_name<operators::SNormClass>(system, "SNorm", operators::kSNormNames);
  // The plain form has no field for the complement, so another one would be lost on the way;
  // typed_list_of() writes "one" back.
  if (r.by_name<operators::ComplementClass>(system, "Comp", operators::kComplementNames) !=
      operators::ComplementClass::One)
    r.fail("Comp", std::string(language) + " negates by 1 - x only (\"one\")");
  if (s.mamdani) {
    s.implication = r.by_name<fls::Implication>(system, "ImpMethod", fls::kImplicationNames);
    s.aggregation = r.by_name<fls::Aggregation>(system, "AggMethod", fls::kAggregationNames);
  }
  s.defuzz = r.by_name<defuzz::Method>(system, "defuzzMethod", defuzz::kSystemMethodNames);
  if (defuzz::is_mamdani_method(s.defuzz) != s.mamdani)
    r.fail("defuzzMethod", "does not fit the system's type");

  const std::string name = r.optional_text(system, "name", "").value_or(std::string(fallback_name));
  s.name = name;

  const Value &inputs = r.field(system, "input", "");
  const Value &outputs = r.field(system, "output", "");
  if (inputs.kind() != Value::Kind::List) r.fail("input", "must be a list");
  if (outputs.kind() != Value::Kind::List) r.fail("output", "must be a list");
  const auto nin = static_cast<std::int64_t>(inputs.items().size());
  const auto nout = static_cast<std::int64_t>(outputs.items().size());
  // One set serves inputs and outputs together, default names included: an input called output1
  // clashes with a first output that has no name.
  std::set<std::string> names;
  auto add = [&](const Value &var, const std::string &kind, std::int64_t index, bool output) {
    const std::string path = kind + "[" + std::to_string(index) + "]";
    PlainVariable v = r.variable(var, path, kind + std::to_string(index), nin, output);
    if (!names.insert(v.name).second)
      r.fail(path + ".name", "\"" + v.name + "\" names two variables");
    (output ? s.outputs : s.inputs).push_back(std::move(v));
  };
  for (std::int64_t i = 0; i < nin; ++i)
    add(inputs.items()[static_cast<std::size_t>(i)], "input", i + 1, false);
  for (std::int64_t o = 0; o < nout; ++o)
    add(outputs.items()[static_cast<std::size_t>(o)], "output", o + 1, true);
  if (nout == 0) r.fail("output", std::string(language) + " needs at least one output");

  const Value &rule = r.field(system, "rule", "");
  // One column per input, one per output, then the connective and the weight. A matrix without
  // rows passes whatever its column count, so the empty matrix means a system without rules.
  const std::int64_t cols = nin + nout + 2;
  if (rule.kind() != Value::Kind::Real || (rule.rows() > 0 && rule.cols() != cols))
    r.fail("rule", "must be a real matrix of " + std::to_string(cols) + " columns");
  const std::int64_t nrules = rule.rows();
  for (std::int64_t k = 0; k < nrules; ++k) {
    // The matrix is stored by columns. With 2 inputs, 1 output and 3 rules, the connective of rule
    // 2 (k = 1, c = 3) is element 3 * 3 + 1 = 10.
    const auto value = [&](std::int64_t c) {
      return rule.reals()[static_cast<std::size_t>(c * nrules + k)];
    };
    const auto at = [&](std::int64_t c) {
      return "rule(" + std::to_string(k + 1) + ", " + std::to_string(c + 1) + ")";
    };
    PlainRule pr;
    for (std::int64_t c = 0; c < nin + nout; ++c) {
      const bool is_input = c < nin;
      const PlainVariable &v = is_input ? s.inputs[static_cast<std::size_t>(c)]
                                        : s.outputs[static_cast<std::size_t>(c - nin)];
      // The size of an entry is the term's position from 1, a minus sign negates it, and 0 leaves
      // the variable out of the rule. With three terms, -3 to 3 pass and 4 is refused.
      const auto entry = truncated_entry(value(c));
      if (!entry ||
          std::abs(static_cast<std::int64_t>(*entry)) > static_cast<std::int64_t>(v.terms.size()))
        r.fail(at(c), format_real(value(c)) + " is not a term of " + v.name);
      (is_input ? pr.antecedents : pr.consequents).push_back(*entry);
    }
    const auto connective = truncated_entry(value(nin + nout));
    if (!connective || (*connective != 0 && *connective != 1))
      r.fail(at(nin + nout), "connective " + format_real(value(nin + nout)) + " has no " +
                                 std::string(language) + " counterpart (1 AND, 0 OR)");
    pr.connective = *connective;
    pr.weight = value(nin + nout + 1);
    // The weight is not truncated like the other entries. A Mamdani rule needs exactly 1, and NaN
    // fails too because it differs from 1; a Takagi-Sugeno weight is carried as it stands.
    if (s.mamdani && pr.weight != 1)
      r.fail(at(nin + nout + 1), "weight " + format_real(pr.weight) +
                                     ": a Mamdani rule takes no "
                                     "weight here, and " +
                                     std::string(language) + " readers would apply it");
    // Without inputs the list is empty and all_of gives true, so every rule of such a system is
    // refused here.
    if (std::all_of(pr.antecedents.begin(), pr.antecedents.end(), [](int a) { return a == 0; }))
      r.fail("rule(" + std::to_string(k + 1) + ", 1)",
             std::string(language) + " has no rule without a premise");
    if (std::all_of(pr.consequents.begin(), pr.consequents.end(), [](int a) { return a == 0; }))
      r.fail("rule(" + std::to_string(k + 1) + ", " + std::to_string(nin + 1) + ")",
             std::string(language) + " has no rule without a conclusion");
    // A Takagi-Sugeno consequent's sign is not used: -k evaluates k.
    for (std::int64_t o = 0; o < nout; ++o) {
      int &term = pr.consequents[static_cast<std::size_t>(o)];
      // The sign is dropped before the test below, so only Mamdani rules can fail it: -2 becomes 2
      // in a Takagi-Sugeno rule and is an error in a Mamdani one.
      if (!s.mamdani) term = std::abs(term);
      if (term < 0)
        r.fail(at(nin + o), "a negated consequent has no " + std::string(language) +
                                " counterpart (its readers negate the rule's activation)");
    }
    s.rules.push_back(std::move(pr));
  }
  return s;
}

// The reverse of plain_system_of(); a variable without a range gets no range field. Each rule must
// have one antecedent per input and one consequent per output, because the matrix is filled by
// those counts without a test.
Value typed_list_of(const PlainSystem &s) {
  auto variables = [](const std::vector<PlainVariable> &vars) {
    std::vector<Value> items;
    for (const PlainVariable &v : vars) {
      std::vector<Value> mfs;
      for (const PlainTerm &t : v.terms)
        mfs.push_back(Value::typed_list(
            "mf", {{"name", Value::string(t.name)},
                   {"type", Value::string(std::string(membership::mf_type_name(t.type)))},
                   {"par", Value::row(t.par)}}));
      std::vector<std::pair<std::string, Value>> fields{{"name", Value::string(v.name)}};
      if (v.range) fields.emplace_back("range", Value::row({(*v.range)[0], (*v.range)[1]}));
      fields.emplace_back("mf", Value::list(std::move(mfs)));
      items.push_back(Value::typed_list("var", std::move(fields)));
    }
    return Value::list(std::move(items));
  };

  const std::size_t nin = s.inputs.size(), nout = s.outputs.size();
  const std::size_t nrules = s.rules.size(), cols = nin + nout + 2;
  // Filled by columns, as plain_system_of() reads it. With 1 input, 1 output and 2 rules there are
  // 8 elements, and the weight of rule 2 goes to (1 + 1 + 1) * 2 + 1 = 7, the last one.
  std::vector<double> matrix(nrules * cols);
  for (std::size_t k = 0; k < nrules; ++k) {
    const PlainRule &r = s.rules[k];
    for (std::size_t c = 0; c < nin; ++c) matrix[c * nrules + k] = r.antecedents[c];
    for (std::size_t c = 0; c < nout; ++c) matrix[(nin + c) * nrules + k] = r.consequents[c];
    matrix[(nin + nout) * nrules + k] = r.connective;
    matrix[(nin + nout + 1) * nrules + k] = r.weight;
  }

  std::vector<std::pair<std::string, Value>> fields{
      {"name", Value::string(s.name)},
      {"type", Value::string(std::string(
                   name_of(fls::kSystemTypeNames,
                           s.mamdani ? fls::SystemType::Mamdani : fls::SystemType::TakagiSugeno)))},
      {"SNorm", Value::string(std::string(name_of(operators::kSNormNames, s.snorm)))},
      {"TNorm", Value::string(std::string(name_of(operators::kTNormNames, s.tnorm)))},
      {"Comp", Value::string(std::string(
                   name_of(operators::kComplementNames, operators::ComplementClass::One)))}};
  // plain_system_of() reads these two for Mamdani systems alone, so for the other type the
  // structure holds no choice from the source that could be written.
  if (s.mamdani) {
    fields.emplace_back("ImpMethod",
                        Value::string(std::string(name_of(fls::kImplicationNames, s.implication))));
    fields.emplace_back("AggMethod",
                        Value::string(std::string(name_of(fls::kAggregationNames, s.aggregation))));
  }
  fields.emplace_back("defuzzMethod",
                      Value::string(std::string(name_of(defuzz::kSystemMethodNames, s.defuzz))));
  fields.emplace_back("input", variables(s.inputs));
  fields.emplace_back("output", variables(s.outputs));
  fields.emplace_back(
      "rule", Value::real(static_cast<int>(nrules), static_cast<int>(cols), std::move(matrix)));
  return Value::typed_list("fls", std::move(fields));
}

}  // namespace ovrin::formats
