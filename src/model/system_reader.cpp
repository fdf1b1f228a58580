/*
 * Rebuilds a System from a description and its encoding. The reader first turns the encoded codes
 * back into classes and methods, then walks the inputs, outputs and rules of the description. It
 * relies on the validator having accepted that same description: required fields are dereferenced
 * and codes cast without another test. Terms are the exception and are checked one by one, and the
 * first bad one ends the reading with a reason in place of a System.
 */
#include "model/system_reader.h"

#include "fls/engine.h"
#include "foundation/vector_helpers.h"

namespace ovrin::model {
namespace {

std::string name_field(const Node &typed_list) {
  const auto f = typed_list.field("name");
  return f && f->is_single_string() ? f->text() : std::string();
}

class SystemReader {
 public:
  explicit SystemReader(const fls::EncodedFls &e) : e_(e) {}

  std::variant<System, std::string> read(const Node &description) {
    System s;
    s.name = name_field(description);
    const auto &codes = e_.fls_codes;
    s.type = e_.type();
    s.snorm = static_cast<operators::SNormClass>(codes[fls::kSNormClass]);
    // Set only for a class that takes a parameter. For the others the optional stays empty, so a
    // number the class ignores is not carried into the System.
    if (operators::takes_parameter(s.snorm)) s.snorm_parameter = e_.fls_params[fls::kSNormParam];
    s.tnorm = static_cast<operators::TNormClass>(codes[fls::kTNormClass]);
    if (operators::takes_parameter(s.tnorm)) s.tnorm_parameter = e_.fls_params[fls::kTNormParam];
    s.complement = static_cast<operators::ComplementClass>(codes[fls::kComplementClass]);
    if (operators::takes_parameter(s.complement))
      s.complement_parameter = e_.fls_params[fls::kComplementParam];
    // For Takagi-Sugeno systems these two codes are not read, and the System keeps its default
    // implication and aggregation.
    if (s.type == fls::SystemType::Mamdani) {
      s.implication = static_cast<fls::Implication>(codes[fls::kImplication]);
      s.aggregation = static_cast<fls::Aggregation>(codes[fls::kAggregation]);
    }
    s.defuzzification = static_cast<defuzz::Method>(codes[fls::kDefuzzification]);

    // Inputs are read before outputs, and the || stops at the first failure, so reason_ describes
    // the earliest bad term.
    if (!read_variables(*description.field("input"), "input", s.inputs) ||
        !read_variables(*description.field("output"), "output", s.outputs))
      return reason_;
    read_rules(description.field("rule")->real_matrix(), s.rules);
    return s;
  }

 private:
  bool read_variables(const Node &list, const char *what, std::vector<Variable> &into) {
    for (std::int32_t k = 1; k <= list.length(); ++k) {
      const Node v = list.item(k);
      Variable variable;
      variable.name = name_field(v);
      // A range that is absent, not real or not exactly two numbers is left unset and does not
      // fail the reading. Row or column shape makes no difference.
      if (const auto range = v.field("range");
          range && range->is_real_matrix() && range->real_matrix().size() == 2)
        variable.range = {range->real_matrix().data[0], range->real_matrix().data[1]};
      const Node terms = *v.field("mf");
      for (std::int32_t t = 1; t <= terms.length(); ++t) {
        auto term = read_term(terms.item(t));
        if (!term) {
          // Puts the place in front of the reason that read_term left, giving for example "input
          // 2, term 3: unknown type". Both numbers count from 1.
          reason_ = std::string(what) + " " + std::to_string(k) + ", term " + std::to_string(t) +
                    ": " + reason_;
          return false;
        }
        variable.terms.push_back(std::move(*term));
      }
      into.push_back(std::move(variable));
    }
    return true;
  }

  std::optional<Term> read_term(const Node &mf) {
    if (!mf.is_typed_list()) return refuse("not a typed list");
    const auto type_field = mf.field("type");
    if (!type_field || !type_field->is_single_string()) return refuse("no type name");
    const auto type = membership::mf_type_by_name(type_field->name().c_str());
    if (!type) return refuse("unknown type");
    const auto par = mf.field("par");
    if (!par || !par->is_real_matrix()) return refuse("no real parameters");
    Term term;
    term.name = name_field(mf);
    term.type = *type;
    const RealMatrixView p = par->real_matrix();
    // A linear output function has one coefficient per input and a constant, so 3 for two inputs.
    // The other types have a count of their own, asked for with 0 as the second argument.
    const std::int64_t count =
        *type == membership::MfType::Linear ? std::int64_t{e_.nin} + 1
                                            : membership::parameter_count(*type, 0);
    const auto all = p.elements();
    // The size test keeps begin() + count within the data, for instance when the matrix has the
    // right columns but no rows. With count 3, a 2 x 3 matrix gives its first three stored values:
    // both entries of column 1, then the top of column 2.
    const bool as_read = p.cols == count && p.size() >= count;
    term.parameters.assign(all.begin(), as_read ? all.begin() + count : all.end());
    return term;
  }

  // Stores the reason and returns the empty optional, so read_term can refuse in one statement.
  std::optional<Term> refuse(const char *why) {
    reason_ = why;
    return std::nullopt;
  }

  // Entries truncated as the encoding truncates them; the weights are the
  // encoding's.
  void read_rules(const RealMatrixView &m, std::vector<Rule> &into) const {
    const std::int64_t rows = m.rows;
    // r and c count from 0 in column-major storage: columns hold the inputs' terms, then the
    // outputs' terms, then the connective.
    auto entry = [&](std::int64_t r, std::int64_t c) { return truncate_to_int32(m.data[c * rows + r]); };
    for (std::int64_t r = 0; r < rows; ++r) {
      Rule rule;
      for (std::int32_t i = 0; i < e_.nin; ++i) rule.antecedents.push_back(entry(r, i));
      for (std::int32_t o = 0; o < e_.nout; ++o) rule.consequents.push_back(entry(r, e_.nin + o));
      rule.connective = entry(r, std::int64_t{e_.nin} + e_.nout);
      // Indexed by the same row as the matrix, so the encoding must hold one weight per rule row,
      // in the same order.
      rule.weight = e_.rule_weights.data()[r];
      into.push_back(std::move(rule));
    }
  }

  // Held by reference, so the encoding must outlive the reader; read_system uses the reader within
  // a single call.
  const fls::EncodedFls &e_;
  std::string reason_;
};

}  // namespace

std::variant<System, std::string> read_system(const Node &description,
                                              const fls::EncodedFls &encoded) {
  return SystemReader(encoded).read(description);
}

}  // namespace ovrin::model
