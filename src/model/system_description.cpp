/*
 * Presents a System as a tree of typed lists, lists, strings and real matrices without copying its
 * contents, apart from the rules. Every handle is a raw pointer into the System, a name table or
 * the rule matrix, plus a tag that says what it points to. Reading starts at root(), goes down
 * through field and item, and ends in real_matrix, name or text. The constructor builds the rule
 * matrix up front because rules are stored one by one while the description needs a single
 * column-major block.
 */
#include "model/system_description.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "model/method_names.h"

namespace ovrin::model {
namespace {

// The tag is the only record of the pointer's real type. A handle made with the wrong tag would be
// cast to the wrong type, so each tag must stay paired with one pointee type.
enum Tag : int { kSystem, kVariables, kVariable, kTerms, kTerm, kText, kTableName, kReals };

template <class T>
const T &as(const NodeHandle &node) {
  // Unchecked cast: the caller must have matched the tag to T first.
  return *static_cast<const T *>(node.pointer);
}

// For real matrices the handle's two numbers carry the rows and columns, which real_matrix reads
// back.
NodeHandle reals(const double *data, std::int64_t rows, std::int64_t cols) {
  return NodeHandle{data, rows, cols, kReals};
}
NodeHandle text_node(const std::string &s) { return NodeHandle{&s, 0, 0, kText}; }
template <class V>
NodeHandle table_name(V value, std::span<const NamedEntry<V>> table) {
  // Points at the string_view inside the table, not at a copy. The pointer is null when the table
  // has no entry for the value, and string_of then gives an empty string.
  return NodeHandle{name_of(value, table), 0, 0, kTableName};
}
// p must hold a value, which the callers test first. The handle points at the double inside the
// System's own optional, so the System must outlive it.
NodeHandle parameter(const std::optional<double> &p) { return reals(&*p, 1, 1); }

std::string_view string_of(const NodeHandle &node) {
  if (node.tag == kText) return as<std::string>(node);
  const auto *name = static_cast<const std::string_view *>(node.pointer);
  return name == nullptr ? std::string_view{} : *name;
}

bool is(const char *a, const char *b) { return std::strcmp(a, b) == 0; }

// Sizes beyond the int32 range are held at its maximum, so a count never wraps to a negative
// number.
std::int32_t count32(std::size_t n) {
  return static_cast<std::int32_t>(
      std::min<std::size_t>(n, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

SystemDescription::SystemDescription(const System &system) : system_(system) {
  const std::size_t nin = system.inputs.size();
  const std::size_t nout = system.outputs.size();
  const std::size_t rows = system.rules.size();
  // Checked before filling, because the loops below index each rule up to nin and nout and would
  // run past the end of a shorter one.
  const bool rectangular = std::all_of(system.rules.begin(), system.rules.end(), [&](const Rule &r) {
    return r.antecedents.size() == nin && r.consequents.size() == nout;
  });
  // Set before the early return, so unequal rules still report their number of rows, with 0
  // columns and no data.
  rule_rows_ = count32(rows);
  if (!rectangular) return;
  const std::size_t cols = nin + nout + 2;
  rule_cols_ = count32(cols);
  rule_matrix_.assign(rows * cols, 0.0);
  for (std::size_t r = 0; r < rows; ++r) {
    const Rule &rule = system.rules[r];
    // Column-major position. With 2 inputs, 1 output and 3 rules there are 5 columns; the
    // connective (c = 3) of the second rule (r = 1) lands at 3 * 3 + 1 = 10.
    auto at = [&](std::size_t c) -> double & { return rule_matrix_[c * rows + r]; };
    for (std::size_t i = 0; i < nin; ++i) at(i) = rule.antecedents[i];
    for (std::size_t o = 0; o < nout; ++o) at(nin + o) = rule.consequents[o];
    at(nin + nout) = rule.connective;
    at(nin + nout + 1) = rule.weight;
  }
}

Node SystemDescription::root() const { return Node(*this, NodeHandle{&system_, 0, 0, kSystem}); }

NodeKind SystemDescription::kind(const NodeHandle &node) const {
  switch (node.tag) {
    case kSystem:
    case kVariable:
    case kTerm: return NodeKind::TypedList;
    case kVariables:
    case kTerms: return NodeKind::List;
    case kText:
    case kTableName: return NodeKind::StringMatrix;
    case kReals: return NodeKind::RealMatrix;
  }
  return NodeKind::Other;
}

std::optional<NodeHandle> SystemDescription::field(const NodeHandle &node,
                                                   const char *name) const {
  if (node.tag == kSystem) {
    const System &s = as<System>(node);
    if (is(name, "name")) return text_node(s.name);
    if (is(name, "type")) return table_name<fls::SystemType>(s.type, kSystemTypeNames);
    if (is(name, "SNorm")) return table_name<operators::SNormClass>(s.snorm, operators::kSNormNames);
    // An unset parameter fails this test and every later name comparison, so it ends at nullopt
    // like a field that does not exist. The other two class parameters and a variable's range work
    // the same way.
    if (is(name, "SNormPar") && s.snorm_parameter) return parameter(s.snorm_parameter);
    if (is(name, "TNorm")) return table_name<operators::TNormClass>(s.tnorm, operators::kTNormNames);
    if (is(name, "TNormPar") && s.tnorm_parameter) return parameter(s.tnorm_parameter);
    if (is(name, "Comp"))
      return table_name<operators::ComplementClass>(s.complement, operators::kComplementNames);
    if (is(name, "CompPar") && s.complement_parameter) return parameter(s.complement_parameter);
    if (is(name, "ImpMethod"))
      return table_name<fls::Implication>(s.implication, kImplicationNames);
    if (is(name, "AggMethod"))
      return table_name<fls::Aggregation>(s.aggregation, kAggregationNames);
    if (is(name, "defuzzMethod"))
      return table_name<defuzz::Method>(s.defuzzification, defuzz::kSystemMethodNames);
    if (is(name, "input")) return NodeHandle{&s.inputs, 0, 0, kVariables};
    if (is(name, "output")) return NodeHandle{&s.outputs, 0, 0, kVariables};
    if (is(name, "rule")) return reals(rule_matrix_.data(), rule_rows_, rule_cols_);
    return std::nullopt;
  }
  if (node.tag == kVariable) {
    const Variable &v = as<Variable>(node);
    if (is(name, "name")) return text_node(v.name);
    if (is(name, "range") && v.range) return reals(v.range->data(), 1, 2);
    if (is(name, "mf")) return NodeHandle{&v.terms, 0, 0, kTerms};
    return std::nullopt;
  }
  if (node.tag == kTerm) {
    const Term &t = as<Term>(node);
    if (is(name, "name")) return text_node(t.name);
    if (is(name, "type")) return table_name<membership::MfType>(t.type, membership::kMfTypeNames);
    // Always a single row, so the column count is the number of parameters, 0 for an empty list.
    if (is(name, "par"))
      return reals(t.parameters.data(), 1, count32(t.parameters.size()));
    return std::nullopt;
  }
  return std::nullopt;
}

std::int32_t SystemDescription::length(const NodeHandle &list) const {
  if (list.tag == kVariables) return count32(as<std::vector<Variable>>(list).size());
  if (list.tag == kTerms) return count32(as<std::vector<Term>>(list).size());
  return 0;
}

NodeHandle SystemDescription::item(const NodeHandle &list, std::int32_t position) const {
  // Positions count from 1. No bound is tested, so the caller must stay within 1 and length(list).
  const auto k = static_cast<std::size_t>(position - 1);
  if (list.tag == kVariables) return NodeHandle{&as<std::vector<Variable>>(list)[k], 0, 0, kVariable};
  return NodeHandle{&as<std::vector<Term>>(list)[k], 0, 0, kTerm};
}

RealMatrixView SystemDescription::real_matrix(const NodeHandle &node) const {
  // The narrowing loses nothing: every real handle made here has small constants or count32
  // results as its sizes.
  return RealMatrixView{static_cast<std::int32_t>(node.first),
                        static_cast<std::int32_t>(node.second),
                        static_cast<const double *>(node.pointer)};
}

// Text nodes here each stand for exactly one string.
std::int64_t SystemDescription::string_count(const NodeHandle &) const { return 1; }

NameText SystemDescription::name(const NodeHandle &node) const {
  const std::string_view s = string_of(node);
  NameText name;
  // Longer names are cut to kNameChars, which leaves chars[n] free for the terminator; text()
  // returns the string whole.
  const std::size_t n = std::min<std::size_t>(s.size(), kNameChars);
  std::copy_n(s.data(), n, name.chars.data());
  name.chars[n] = '\0';
  return name;
}

std::string SystemDescription::text(const NodeHandle &node) const {
  return std::string(string_of(node));
}

}  // namespace ovrin::model
