/*
 * Turns host values into the plain arrays the C generator reads, and has the host grade the
 * consequent sets in advance. codegen_system takes names and variable counts from the description,
 * the rule count and the numbers from the encoded arrays, then brings the arrays to the sizes
 * those counts imply. consequent_tables works on that result: it places each output's points once,
 * then grades every concluding rule's set with mfeval and, for a negated set, complement. A host
 * message becomes the failure code of that one table, or an exception when no code exists for it.
 */
#include "host_system.h"

#include <cmath>
#include <stdexcept>

#include "failure_codes.h"
#include "membership/membership_types.h"
#include "operators/operator_classes.h"
#include "output_points.h"

namespace ovrin::codegen {
namespace {

using host::Value;

// Gives an empty text when v is no typed list or the field is absent, not a string or without
// elements, so a missing name is not an error.
std::string text_field(const Value &v, const char *name) {
  const Value *f = v.kind() == Value::Kind::TypedList ? v.field(name) : nullptr;
  return f && f->kind() == Value::Kind::String && !f->texts().empty() ? f->texts()[0] : "";
}

std::vector<NamedVariable> variables(const Value &description, const char *field) {
  std::vector<NamedVariable> out;
  const Value *list = description.field(field);
  if (!list) return out;
  // A variable without a name or terms still gets its entry, because the length of this vector
  // becomes nin or nout and its positions must match the rule columns.
  for (const Value &var : list->items()) {
    NamedVariable named{text_field(var, "name"), {}};
    if (const Value *mfs = var.kind() == Value::Kind::TypedList ? var.field("mf") : nullptr)
      for (const Value &mf : mfs->items()) named.terms.push_back(text_field(mf, "name"));
    out.push_back(std::move(named));
  }
  return out;
}

std::vector<std::int32_t> integers(const Value &v) {
  std::vector<std::int32_t> out;
  out.reserve(v.reals().size());
  for (const double d : v.reals()) out.push_back(static_cast<std::int32_t>(d));
  return out;
}

// A rule matrix entry as a term index: |truncated|, 0 when it is no index.
std::int32_t term_index(double entry) {
  // An entry of -2.7 gives 2 and 0.4 gives 0. NaN fails the comparison with 1 and gives 0 too; the
  // upper bound keeps the cast within int32.
  const double t = std::fabs(std::trunc(entry));
  return t >= 1 && t <= 2147483647.0 ? static_cast<std::int32_t>(t) : 0;
}

// An answer with neither outputs nor a message is looked up as an empty text, finds no code and
// throws as well. Returning kOk instead would make a failed table look like a successful one.
FailureCode code_of_failure(const LibraryAnswer &result) {
  const std::string text = result.message ? result.message->text : "";
  const FailureCode code = failure_of_message(text);
  if (code == kOk) throw std::runtime_error("no return code for the message \"" + text + "\"");
  return code;
}

}  // namespace

CodegenSystem codegen_system(const Value &description, const std::vector<Value> &encoded,
                             const std::string &source) {
  CodegenSystem s;
  s.source = source;
  s.name = text_field(description, "name");
  s.inputs = variables(description, "input");
  s.outputs = variables(description, "output");
  s.nin = static_cast<std::int32_t>(s.inputs.size());
  s.nout = static_cast<std::int32_t>(s.outputs.size());
  // encoded must hold all seven arrays, as they are indexed directly. The rule count is the row
  // count of the encoded rule codes, not that of the description's rule matrix.
  s.nrules = encoded[3].rows();
  const std::vector<std::int32_t> codes = integers(encoded[0]);
  for (std::size_t k = 0; k < s.fls_codes.size() && k < codes.size(); ++k) s.fls_codes[k] = codes[k];
  for (std::size_t k = 0; k < s.fls_params.size() && k < encoded[1].reals().size(); ++k)
    s.fls_params[k] = encoded[1].reals()[k];
  // takagi_sugeno() reads fls_codes[0], so the codes must be copied before this line. With 2
  // inputs the width is 3 for Takagi-Sugeno and 4 for Mamdani.
  s.consequent_width = s.takagi_sugeno() ? s.nin + 1 : 4;
  s.rule_weights = encoded[2].reals();
  s.rule_codes = integers(encoded[3]);
  s.output_ranges = encoded[4].reals();
  s.antecedent_params = encoded[5].reals();
  s.consequent_params = encoded[6].reals();
  // Empty matrices come back as 0 x 0: size the arrays for the counts.
  s.rule_weights.resize(static_cast<std::size_t>(s.nrules));
  s.rule_codes.resize(static_cast<std::size_t>(std::int64_t{s.nrules} * (s.nin + s.nout + 1)));
  s.output_ranges.resize(static_cast<std::size_t>(2 * std::int64_t{s.nout}));
  s.antecedent_params.resize(static_cast<std::size_t>(4 * std::int64_t{s.nin} * s.nrules));
  s.consequent_params.resize(
      static_cast<std::size_t>(std::int64_t{s.consequent_width} * s.nout * s.nrules));

  s.term_index.assign(static_cast<std::size_t>(std::int64_t{s.nrules} * (s.nin + s.nout)), 0);
  // These indices serve comments only, so a rule matrix with a different row count is ignored and
  // leaves them all 0. Storage is by columns: with 3 rules, row 2 of column 1 goes to 1 * 3 + 2 =
  // 5.
  if (const Value *rules = description.field("rule"); rules && rules->rows() == s.nrules)
    for (std::int32_t r = 0; r < s.nrules; ++r)
      for (std::int32_t c = 0; c < s.nin + s.nout && c < rules->cols(); ++c)
        s.term_index[static_cast<std::size_t>(std::int64_t{c} * s.nrules + r)] = term_index(rules->at(r, c));
  return s;
}

std::vector<ConsequentTable> consequent_tables(const HostCall &call, const CodegenSystem &s,
                                               const std::vector<std::int32_t> &resolution) {
  if (s.takagi_sugeno()) return {};  // its consequents are functions of the sample
  std::vector<ConsequentTable> tables(static_cast<std::size_t>(std::int64_t{s.nout} * s.nrules));
  if (s.fls_codes[3] < 0 || s.fls_codes[3] > 2 || resolution.size() < static_cast<std::size_t>(s.nout))
    throw std::invalid_argument("codegen: no complement class or resolution for the tables");
  const auto complement_name = operators::kComplementNames[static_cast<std::size_t>(s.fls_codes[3])].name;
  for (std::int32_t o = 0; o < s.nout; ++o) {
    const std::int32_t n = resolution[static_cast<std::size_t>(o)];
    // Lower bounds come first, then upper bounds: with 2 outputs, output 1 has its bounds at 1 and
    // 3.
    const double lower = s.output_ranges[static_cast<std::size_t>(o)];
    const double upper = s.output_ranges[static_cast<std::size_t>(s.nout + o)];
    std::vector<double> points(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k) points[static_cast<std::size_t>(k)] = output_point(lower, upper, n, k);
    for (std::int32_t r = 0; r < s.nrules; ++r) {
      const std::int32_t entry = s.rule_code(r, s.nin + o);
      if (entry == 0) continue;
      // The sign marks negation, so -3 is type 3 followed by the complement. Widening first
      // matters because the lowest int32 has no positive counterpart.
      const std::int64_t magnitude = entry < 0 ? -std::int64_t{entry} : entry;
      if (magnitude > 13) throw std::invalid_argument("codegen: no membership type " + std::to_string(magnitude));
      const int type = static_cast<int>(magnitude);
      const auto mf = static_cast<membership::MfType>(type);
      // A Mamdani linear consequent is a function of the point alone.
      const int count = mf == membership::MfType::Linear ? 2 : membership::parameter_count(mf, 0);
      const double *slot = s.consequent_slot(o, r);
      ConsequentTable &table = tables[static_cast<std::size_t>(std::int64_t{o} * s.nrules + r)];
      const LibraryAnswer graded = call(
          "mfeval", {Value::column(points), Value::string(std::string(membership::kMfTypeNames[static_cast<std::size_t>(type - 1)].name)),
                     Value::row(std::vector<double>(slot, slot + count))});
      if (graded.message || graded.outputs.empty()) {
        // The grades stay empty beside the failure code, and the remaining rules are still graded.
        table.failure = code_of_failure(graded);
        continue;
      }
      Value grades = graded.outputs.front();
      if (entry < 0) {
        const LibraryAnswer complemented = call(
            "complement", {grades, Value::string(std::string(complement_name)), Value::row({s.fls_params[2]})});
        if (complemented.message || complemented.outputs.empty()) {
          table.failure = code_of_failure(complemented);
          continue;
        }
        grades = complemented.outputs.front();
      }
      table.grades = grades.reals();
    }
  }
  return tables;
}

}  // namespace ovrin::codegen
