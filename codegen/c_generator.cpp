/*
 * Writes a fuzzy system as C source that computes one sample in two stages: one function fires the
 * rules, then one function per output turns the strengths into a value. Checks that depend only on
 * the system's codes and parameters are made while generating, so the C holds either the
 * arithmetic or a return of the failure already known. Generator gathers constants, routines and
 * failure codes while it builds the function bodies; the header, banner and constants are
 * therefore put together after the bodies, although they stand before them in the text.
 */
#include "c_generator.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "c_literal.h"
#include "c_routines.h"
#include "defuzz/defuzz_methods.h"
#include "failure_codes.h"
#include "input_check.h"
#include "membership/membership_types.h"
#include "operators/operator_classes.h"
#include "output_points.h"
#include "parameter_checks.h"

#ifndef OVRIN_CODEGEN_VERSION
// Must be a string literal, quotes included, because banner joins it to the literals around it.
#define OVRIN_CODEGEN_VERSION "unknown"
#endif

namespace ovrin::codegen {

// Contracting a * b + c into a fused multiply-add rounds once instead of twice and can change the
// last bit, which would break the bit for bit match that banner promises.
const char *const kRequiredFlags = "-ffp-contract=off";

// Raises only a to z, by arithmetic and not through the locale, so "tipper_1" gives "TIPPER_1" on
// any machine with ASCII letters.
std::string macro_prefix(const std::string &function) {
  std::string out;
  for (const char c : function) out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return out;
}

namespace {

using membership::MfType;

constexpr int kConstantCode = static_cast<int>(MfType::Constant);
constexpr int kLinearCode = static_cast<int>(MfType::Linear);

// A rule entry holds the membership type as its magnitude and "is not" as a negative sign, so 3
// and -3 both give type 3. An entry of 0 means that the rule does not use the variable, and
// callers test for it first.
int type_code(std::int32_t entry) { return entry < 0 ? -entry : entry; }

std::string num(std::int64_t v) { return std::to_string(v); }

std::string plural(std::int64_t n, const std::string &word) {
  return num(n) + " " + word + (n == 1 ? "" : "s");
}

// One generated file, written in the order of evalfls's loops.
class Generator {
 public:
  // The system and the options are kept by reference, so both must outlive the generator.
  Generator(const CodegenSystem &s, const CodegenOptions &o)
      : s_(s), o_(o), p_(o.function), m_(macro_prefix(o.function)), routines_(o.function) {}

  GeneratedCode run() {
    // Must come before the outputs: it sets firing_always_fails_, which decides whether they are
    // generated at all.
    const std::string fire = fire_function();
    // When every sample fails while firing the rules, no output is reached.
    std::string outputs;
    for (std::int32_t o = 0; o < s_.nout && !firing_always_fails_; ++o)
      outputs += s_.takagi_sugeno() ? sugeno_output(o) : mamdani_output(o);
    GeneratedCode code;
    // Asked for only after the bodies are built, because the declarations list the failure codes
    // that fail_macro has recorded by then.
    code.header = header();
    code.source = banner();
    // With a header name the source includes that header; otherwise it carries the same
    // declarations itself.
    code.source += o_.header.empty() ? declarations() : "#include " + c_string(o_.header) + "\n";
    code.source += "\n#include <math.h>\n\n";
    if (!constants_.empty()) code.source += constants_ + "\n";
    code.source += routines_.text(codes(), s_.fls_params);
    code.source += fire + outputs + entries();
    code.codes = possible_;
    return code;
  }

 private:
  std::array<int, 7> codes() const {
    std::array<int, 7> c{};
    for (std::size_t k = 0; k < 7; ++k) c[k] = s_.fls_codes[k];
    return c;
  }

  // Gives the macro name for a failure and also records the code as one this system can return.
  // Some callers want only the recording and ignore the name, namely where the code is returned by
  // a called routine and not by a written return statement.
  std::string fail_macro(FailureCode code) {
    possible_.insert(code);
    for (const auto &entry : failure_table())
      if (entry.code == code) return m_ + "_E_" + std::string(entry.suffix);
    return "1";
  }

  // ---- names -------------------------------------------------------------

  const NamedVariable *variable(bool output, std::int32_t v) const {
    const auto &list = output ? s_.outputs : s_.inputs;
    // Names are optional, so the list may be shorter than the number of variables; the callers
    // then fall back on the number, as in "input 3".
    return v < static_cast<std::int32_t>(list.size()) ? &list[static_cast<std::size_t>(v)] : nullptr;
  }
  std::string variable_name(bool output, std::int32_t v) const {
    const NamedVariable *var = variable(output, v);
    return var && !var->name.empty() ? var->name : (output ? "output " : "input ") + num(v + 1);
  }
  // The 1-based term index rule r names on a variable, 0 when unknown.
  std::int32_t term_of(bool output, std::int32_t v, std::int32_t r) const {
    // The term indices are stored column by column with nrules entries each, inputs first. With 2
    // inputs and 3 rules, rule r = 1 on output v = 0 is at (2 + 0) * 3 + 1 = 7.
    const std::int64_t column = output ? s_.nin + v : v;
    const std::size_t at = static_cast<std::size_t>(column * s_.nrules + r);
    return at < s_.term_index.size() ? s_.term_index[at] : 0;
  }
  std::string term_name(bool output, std::int32_t v, std::int32_t r) const {
    const NamedVariable *var = variable(output, v);
    const std::int32_t k = term_of(output, v, r);
    if (var && k >= 1 && k <= static_cast<std::int32_t>(var->terms.size()) &&
        !var->terms[static_cast<std::size_t>(k - 1)].empty())
      return var->terms[static_cast<std::size_t>(k - 1)];
    return "term " + num(k);
  }
  // Type codes start at 1 and the name table at 0, so the code must be at least 1 here.
  static std::string type_name(int code) {
    return std::string(membership::kMfTypeNames[static_cast<std::size_t>(code - 1)].name);
  }

  std::string rule_comment(std::int32_t r) const {
    // The connective stands in the column after the inputs and outputs: column 3 for two inputs
    // and one output. The value 0 means OR, and other values are treated as AND.
    const std::int32_t connective = s_.rule_code(r, s_.nin + s_.nout);
    std::string text = "rule " + num(r + 1) + ": if";
    bool first = true;
    for (std::int32_t i = 0; i < s_.nin; ++i) {
      const std::int32_t entry = s_.rule_code(r, i);
      if (entry == 0) continue;
      if (!first) text += connective == 0 ? " or" : " and";
      first = false;
      text += " " + variable_name(false, i) + (entry < 0 ? " is not " : " is ") + term_name(false, i, r);
    }
    // A rule that tests no input has added no condition to the text.
    if (first) text += " always";
    return "/* " + comment_text(text) + " */\n";
  }

  // ---- constants ---------------------------------------------------------

  // A named constant array of a term's parameters (or grades), declared once.
  std::string constant(const std::tuple<int, std::int32_t, std::int32_t, int> &key,
                       const std::string &base, const std::vector<double> &values,
                       const std::string &comment) {
    // The key is made of the kind of array, the variable, the term and the type, so rules that
    // share a term share one array. The kinds are 0 for input parameters, 1 for output parameters,
    // 2 for output grades and 3 for complemented output grades.
    const auto known = names_.find(key);
    if (known != names_.end()) return known->second;
    std::string name = p_ + "_" + base;
    // Different terms can reduce to the same C identifier. The first keeps the plain name and
    // later ones get _2, _3 and so on.
    for (int n = 2; taken_.count(name); ++n) name = p_ + "_" + base + "_" + num(n);
    taken_.insert(name);
    names_[key] = name;
    constants_ += "/* " + comment_text(comment) + " */\nstatic const double " + name + "[" +
                  num(static_cast<std::int64_t>(values.size())) + "] = {";
    for (std::size_t k = 0; k < values.size(); ++k) {
      constants_ += (k % 8 == 0 ? "\n    " : " ") + c_double(values[k]);
      if (k + 1 < values.size()) constants_ += ",";
    }
    constants_ += "\n};\n";
    return name;
  }

  // Parameters of the term rule r names on a variable, as the slot holds them.
  std::string term_parameters(bool output, std::int32_t v, std::int32_t r, int type,
                              const double *slot, std::size_t count) {
    const std::string base = c_identifier(variable_name(output, v)) + "_" +
                             c_identifier(term_name(output, v, r));
    const std::string comment = (output ? "output " : "input ") + num(v + 1) + " \"" +
                                variable_name(output, v) + "\", term \"" + term_name(output, v, r) +
                                "\": " + type_name(type) + " parameters";
    // Copies only the first count values of the slot, which must hold at least that many.
    return constant({output ? 1 : 0, v, term_of(output, v, r), type}, base,
                    std::vector<double>(slot, slot + count), comment);
  }

  // ---- stage 1: firing strengths -----------------------------------------

  std::string fire_function() {
    // The body is built before the function's head, because only then is it known which locals it
    // uses; declaring them regardless would give unused variable warnings, which -Wall -Werror
    // turns into errors.
    std::string body;
    // Set once a parameter failure is met. Such a failure is the same for every sample, so the C
    // returns it at that point and nothing after it is generated. The steps before it stay, since
    // one of them may fail first for some samples.
    bool stopped = false;
    bool uses_code = false;
    bool uses_grades = false;
    const int complement_class = s_.fls_codes[3];
    for (std::int32_t r = 0; r < s_.nrules && !stopped; ++r) {
      const std::int32_t connective = s_.rule_code(r, s_.nin + s_.nout);
      body += "    " + rule_comment(r);
      for (std::int32_t i = 0; i < s_.nin && !stopped; ++i) {
        const std::int32_t entry = s_.rule_code(r, i);
        const std::string g = "g[" + num(i) + "]";
        uses_grades = true;
        // An unused input takes the neutral element of the fold: 0.0 for the s-norm under OR, and
        // 1.0 for the t-norm when the connective is 1.
        if (entry == 0) {
          body += "    " + g + " = " + c_double(static_cast<double>(connective)) + ";\n";
          continue;
        }
        const int type = type_code(entry);
        const double *slot = s_.antecedent_slot(i, r);
        if (const FailureCode f = shape_parameter_failure(type, slot)) {
          body += "    return " + fail_macro(f) + ";\n";
          stopped = true;
          break;
        }
        const auto count = static_cast<std::size_t>(membership::parameter_count(static_cast<MfType>(type), 0));
        body += "    " + g + " = " + routines_.shape(type) + "(x[" + num(i) + "], " +
                term_parameters(false, i, r, type, slot, count) + ");\n";
        if (entry < 0) {
          // The complement's parameter is checked only where a rule says "is not", so an unusable
          // value does no harm in a system without negation.
          if (const FailureCode f = complement_parameter_failure(complement_class, s_.fls_params[2])) {
            body += "    return " + fail_macro(f) + ";\n";
            stopped = true;
            break;
          }
          if (complement_can_fail(complement_class)) {
            // Called only to record the code: the complement routine returns it at run time, and
            // the lines below pass it on.
            fail_macro(kSugenoComplementPole);
            uses_code = true;
            body += "    code = " + routines_.complement() + "(" + g + ", &" + g + ");\n" +
                    "    if (code != 0) return code;\n";
          } else {
            body += "    " + g + " = " + routines_.complement() + "(" + g + ");\n";
          }
        }
      }
      if (stopped) break;
      // OR takes the s-norm, with its class in fls_codes[1] and its parameter in fls_params[0];
      // AND takes the t-norm, from fls_codes[2] and fls_params[1].
      const bool is_or = connective == 0;
      const int norm_class = is_or ? s_.fls_codes[1] : s_.fls_codes[2];
      const double norm_parameter = is_or ? s_.fls_params[0] : s_.fls_params[1];
      const FailureCode f = is_or ? snorm_parameter_failure(norm_class, norm_parameter)
                                  : tnorm_parameter_failure(norm_class, norm_parameter);
      // This check stands after the grades and before the fold, so a failure in a grade or
      // complement is reported first. It applies to a rule with one input too, although no norm is
      // ever called for it.
      if (f) {
        body += "    return " + fail_macro(f) + ";\n";
        stopped = true;
        break;
      }
      const std::string strength = "strength[" + num(r) + "]";
      // Without inputs there is no g[0] to start from, so the strength is the neutral element
      // itself.
      if (s_.nin == 0) {
        body += "    " + strength + " = " + (is_or ? "0.0" : "1.0") + ";\n";
        continue;
      }
      // The fold runs from left to right starting at g[0], as in norm(norm(g0, g1), g2). Another
      // grouping could round differently and lose the exact match with evalfls.
      body += "    " + strength + " = g[0];\n";
      const bool can_fail = is_or ? snorm_can_fail(norm_class) : tnorm_can_fail(norm_class);
      // With a single input the fold never calls the norm, so its pole is not listed among the
      // possible codes.
      if (s_.nin > 1 && can_fail) {
        fail_macro(is_or ? (norm_class == 0 ? kDuboisSNormPole : kEinsteinSNormPole)
                         : (norm_class == 0 ? kDuboisTNormPole : kEinsteinTNormPole));
      }
      for (std::int32_t j = 1; j < s_.nin; ++j) {
        const std::string step = is_or ? routines_.snorm() : routines_.tnorm();
        if (can_fail) {
          uses_code = true;
          body += "    code = " + step + "(" + strength + ", g[" + num(j) + "], &" + strength +
                  ");\n    if (code != 0) return code;\n";
        } else {
          body += "    " + strength + " = " + step + "(" + strength + ", g[" + num(j) + "]);\n";
        }
      }
    }
    if (!stopped) body += "    return 0;\n";
    // Read by run, which then leaves out the output functions, and by entries, which then must not
    // call them.
    firing_always_fails_ = stopped;

    std::string f =
        "/* The firing strength of every rule, in rule order: each tested input's grade\n"
        "   (complemented for \"is not\"; an absent input takes the connective's value),\n"
        "   folded with the s-norm (connective 0, OR) or the t-norm (AND). */\n"
        "static int " + p_ + "_fire(const double *x, double *strength)\n{\n";
    if (uses_grades && s_.nin > 0) f += "    double g[" + num(s_.nin) + "];\n";
    // When generation stopped early, g may be declared without ever being read, and the cast keeps
    // the compiler quiet about it.
    if (uses_grades && s_.nin > 0 && stopped) f += "    (void)g;\n";
    if (uses_code) f += "    int code;\n";
    f += "    (void)x;\n    (void)strength;\n";
    return f + body + "}\n\n";
  }

  // ---- stage 2, Mamdani ----------------------------------------------------

  std::int32_t points_of(std::int32_t o) const {
    // An output without a resolution of its own is sampled at one point.
    return o < static_cast<std::int32_t>(o_.resolution.size()) ? o_.resolution[static_cast<std::size_t>(o)] : 1;
  }

  const ConsequentTable *table_of(std::int32_t o, std::int32_t r) const {
    // Tables are stored output by output with one place per rule: with 3 rules, output o = 1 and
    // rule r = 2 is at 1 * 3 + 2 = 5.
    const std::size_t at = static_cast<std::size_t>(std::int64_t{o} * s_.nrules + r);
    return at < o_.tables.size() ? &o_.tables[at] : nullptr;
  }

  std::string mamdani_output(std::int32_t o) {
    // The output becomes up to three C functions: one gives the position of point k, one the
    // aggregated grade at that point, and one runs over the points and defuzzifies. If a fixed
    // failure comes before anything that depends on the point, a single function that returns it
    // is enough.
    const std::string out = c_identifier(variable_name(true, o));
    const std::string fn = p_ + "_output_" + num(o + 1);
    const std::int32_t n = points_of(o);
    // The lower bounds of all outputs come first, then the upper ones: with 2 outputs, o = 1 reads
    // entries 1 and 3.
    const double lower = s_.output_ranges[static_cast<std::size_t>(o)];
    const double upper = s_.output_ranges[static_cast<std::size_t>(s_.nout + o)];
    // Tables can be supplied while constant_tables is off. The C then computes the grades at run
    // time, and the tables serve only to find where each set is not 0, in aggregated_set.
    const bool tables = o_.constant_tables && !o_.tables.empty();
    const int complement_class = s_.fls_codes[3];
    const int implication = s_.fls_codes[4];
    const int aggregation = s_.fls_codes[5];

    // First the failure every sample meets at this output, if any, and
    // whether a failure that depends on the point can come before it.
    FailureCode fixed = kOk;
    bool grade_can_fail = false;
    std::int32_t last_rule = s_.nrules;  // the rules graded: those before it
    for (std::int32_t r = 0; r < s_.nrules && fixed == kOk; ++r) {
      const std::int32_t entry = s_.rule_code(r, s_.nin + o);
      if (entry == 0) continue;
      const ConsequentTable *t = tables ? table_of(o, r) : nullptr;
      // A table carries the failure met when it was graded, so the parameter checks are not
      // repeated for it.
      if (t) {
        fixed = static_cast<FailureCode>(t->failure);
      } else {
        fixed = shape_parameter_failure(type_code(entry), s_.consequent_slot(o, r));
        if (fixed == kOk && entry < 0) {
          fixed = complement_parameter_failure(complement_class, s_.fls_params[2]);
          // Counts only when the parameter itself is acceptable; otherwise the failure is already
          // fixed and no point needs grading for this rule.
          if (fixed == kOk && complement_can_fail(complement_class)) grade_can_fail = true;
        }
      }
      if (fixed != kOk) last_rule = r;
    }

    // The aggregated grade at one point: the concluding rules in order.
    std::string grade_body;
    bool any_rule = false;
    std::map<std::int32_t, std::string> rule_grades;  // b := rule r's grade at point k (z)
    // The second condition skips the loop when the fixed failure is to be returned at once.
    // Otherwise constant arrays would be declared that no generated function reads.
    for (std::int32_t r = 0; r < last_rule && !(fixed != kOk && !grade_can_fail); ++r) {
      const std::int32_t entry = s_.rule_code(r, s_.nin + o);
      if (entry == 0) continue;
      const int type = type_code(entry);
      const double *slot = s_.consequent_slot(o, r);
      std::string grade;
      if (const ConsequentTable *t = tables ? table_of(o, r) : nullptr) {
        const std::string term = term_name(true, o, r);
        // Plain and complemented grades are kept under different keys and names, because one
        // output may use the same term with "is" in one rule and "is not" in another.
        const std::string table = constant(
            {2 + (entry < 0 ? 1 : 0), o, term_of(true, o, r), type},
            out + "_" + c_identifier(term) + (entry < 0 ? "_not" : "") + "_grades", t->grades,
            "output " + num(o + 1) + " \"" + variable_name(true, o) + "\", " +
                (entry < 0 ? "not " : "") + "\"" + term + "\" (" + type_name(type) + ") at its " +
                num(n) + " points");
        grade = "    b = " + table + "[k];\n";
      } else {
        if (type == kConstantCode) {
          grade = "    b = " + term_parameters(true, o, r, type, slot, 1) + "[0];\n";
        } else if (type == kLinearCode) {
          // An output function of the point alone: p2 + p1 z, p1 skipped when 0.
          const std::string p = term_parameters(true, o, r, type, slot, 2);
          // With parameters (2, 1) the grade at z = 3 is 1 + 2 * 3 = 7, so a grade of this type
          // can leave [0, 1]; aggregated_set tests for that.
          grade = "    b = " + p + "[1];\n";
          if (slot[0] != 0) grade += "    b = b + " + p + "[0] * z;\n";
        } else {
          const auto count = static_cast<std::size_t>(membership::parameter_count(static_cast<MfType>(type), 0));
          grade = "    b = " + routines_.shape(type) + "(z, " +
                  term_parameters(true, o, r, type, slot, count) + ");\n";
        }
        if (entry < 0) {
          if (complement_can_fail(complement_class)) {
            fail_macro(kSugenoComplementPole);
            grade += "    code = " + routines_.complement() + "(b, &b);\n    if (code != 0) return code;\n";
          } else {
            grade += "    b = " + routines_.complement() + "(b);\n";
          }
        }
      }
      any_rule = true;
      // Kept so that aggregated_set can place the very same statements inside its own loops.
      rule_grades[r] = grade;
      const std::string f = "strength[" + num(r) + "]";
      grade_body += "    /* rule " + num(r + 1) + ": " +
                    comment_text(variable_name(true, o) + (entry < 0 ? " is not " : " is ") +
                                 term_name(true, o, r)) + " */\n" + grade;
      // The minimum is written with a negated comparison because of NaN: if either value is NaN
      // the comparison is false and b takes the strength, whereas a test of strength < b would
      // keep b. The maximum below follows the same pattern.
      grade_body += implication == 0 ? "    if (!(" + f + " >= b)) b = " + f + ";\n"
                                     : "    b = " + f + " * b;\n";
      // Code 0 is max, 1 is sum and the rest probor, for which 0.5 and 0.5 give 1 - 0.25 = 0.75.
      grade_body += aggregation == 0   ? "    if (!(a >= b)) a = b;\n"
                    : aggregation == 1 ? "    a = a + b;\n"
                                       : "    a = (a + b) - a * b;\n";
    }

    const std::string method =
        std::string(defuzz::kMamdaniMethodNames[static_cast<std::size_t>(s_.fls_codes[6])].name);
    std::string text = "/* Output " + num(o + 1) + " \"" + comment_text(variable_name(true, o)) +
                       "\": range [" + c_double(lower) + ", " + c_double(upper) + "] at " + num(n) +
                       (n == 1 ? " point" : " points") + ", defuzzified by " + method + ". */\n";

    // A fixed failure before any point-dependent one: no point is needed.
    if (fixed != kOk && !grade_can_fail) {
      return text + "static int " + fn + "(const double *strength, double *result)\n{\n" +
             "    (void)strength;\n    (void)result;\n    return " + fail_macro(fixed) + ";\n}\n\n";
    }

    const std::string point = fn + "_point";
    const std::string lo = fn + "_lower";
    const std::string step = fn + "_step";
    text += "static const double " + lo + " = " + c_double(lower) + ";\n";
    // A single point has no step, since the division would be by n - 1 = 0; the point function
    // then returns the lower bound for whatever k it gets.
    if (n > 1) {
      // The step is rounded once, then multiplied: point k is lower + k step.
      const double h = output_step(lower, upper, n);
      text += "static const double " + step + " = " + c_double(h) + "; /* (upper - lower) / " +
              num(n - 1) + " */\n";
    }
    text += "\nstatic double " + point + "(long k)\n{\n";
    text += n > 1 ? "    return " + lo + " + (double)k * " + step + ";\n}\n\n"
                  : "    (void)k;\n    return " + lo + ";\n}\n\n";

    text += "/* The aggregated set of output " + num(o + 1) + " at point k (z): from 0, each rule's\n"
            "   consequent " + std::string(implication == 0 ? "cut at" : "scaled by") +
            " its firing strength, aggregated by " +
            (aggregation == 0 ? "max" : aggregation == 1 ? "sum" : "probor") + ". */\n";
    text += "static int " + fn + "_grade(const double *strength, long k, double z, double *grade)\n{\n";
    // The set starts at 0, so an output on which no rule concludes has grade 0 at every point, and
    // centroide and bisector then report a total of zero.
    text += "    double a = 0.0;\n";
    if (any_rule) text += "    double b;\n";
    if (grade_can_fail) text += "    int code;\n";
    text += "    (void)strength;\n    (void)k;\n    (void)z;\n";
    text += grade_body + "    *grade = a;\n    return 0;\n}\n\n";

    text += "static int " + fn + "(const double *strength, double *result)\n{\n";
    const std::string N = num(n);
    // Statements that leave the point in z and its grade in g, pasted into the loops of the
    // methods below. The second version does the same for point 0, for the methods that start from
    // it.
    std::string call = "        z = " + point + "(k);\n        code = " + fn +
                       "_grade(strength, k, z, &g);\n        if (code != 0) return code;\n";
    std::string first = "    z = " + point + "(0);\n    code = " + fn +
                        "_grade(strength, 0, z, &g);\n    if (code != 0) return code;\n";
    if (fixed != kOk) {
      // Every point is graded first, for the failures that depend on it.
      text += "    double z, g;\n    long k;\n    int code;\n    (void)result;\n";
      text += "    for (k = 0; k < " + N + "; ++k) {\n" + call + "        (void)g;\n    }\n";
      return text + "    return " + fail_macro(fixed) + ";\n}\n\n";
    }
    text += "    long k;\n    int code;\n";
    // Tests o_.tables and not the local flag, because the stretches help even when the grades
    // themselves are computed at run time.
    if (!o_.tables.empty() && known_grades(o)) {
      text += aggregated_set(o, n, fn, point, rule_grades);
      // The set is already complete at this stage, so the methods read it instead of calling the
      // grade function. This matters most for bisector, which goes over the points twice.
      call = "        z = " + point + "(k);\n        g = set[k];\n";
      first = "    z = " + point + "(0);\n    g = set[0];\n";
    }
    switch (s_.fls_codes[6]) {
      case 0:  // centroide
        // The spacing of the points would cancel in the quotient, so it does not appear. Points 0,
        // 1 and 2 with grades 0, 1 and 1 give 3 / 2 = 1.5.
        text += "    double weighted = 0.0, total = 0.0, z, g;\n";
        text += "    for (k = 0; k < " + N + "; ++k) {\n" + call +
                "        weighted += z * g;\n        total += g;\n    }\n";
        text += "    if (total == 0.0) return " + fail_macro(kTotalAreaZero) + ";\n";
        text += "    *result = weighted / total;\n    return 0;\n";
        break;
      case 1:  // bisector: the first point where the running sum reaches half the total
        // Two passes are needed because half the total must be known first. Grades 1, 1 and 2 give
        // a total of 4, and the running sum reaches 2 at the second point.
        text += "    double total = 0.0, half, running = 0.0, z, g;\n";
        text += "    for (k = 0; k < " + N + "; ++k) {\n" + call + "        total += g;\n    }\n";
        text += "    if (total == 0.0) return " + fail_macro(kTotalAreaZero) + ";\n";
        text += "    half = total * 0.5;\n";
        text += "    for (k = 0; k < " + N + "; ++k) {\n" + call +
                "        running += g;\n        if (running >= half) {\n"
                "            *result = z;\n            return 0;\n        }\n    }\n";
        // Reached when the running sum never compares as at least half, as with a NaN total; the
        // last point is then the result.
        text += "    *result = " + point + "(" + num(n - 1) + ");\n    return 0;\n";
        break;
      case 2:  // mom
        // The mean of the points that share the greatest grade, where a new maximum starts the sum
        // afresh. Grades 0.2, 0.7 and 0.7 at points 1, 2 and 3 give (2 + 3) / 2 = 2.5.
        text += "    double sum, greatest, count = 1.0, z, g;\n" + first;
        text += "    sum = z;\n    greatest = g;\n";
        text += "    for (k = 1; k < " + N + "; ++k) {\n" + call +
                "        if (g == greatest) {\n            sum += z;\n            count += 1.0;\n"
                "        } else if (g > greatest) {\n            sum = z;\n            greatest = g;\n"
                "            count = 1.0;\n        }\n    }\n";
        text += "    *result = sum / count;\n    return 0;\n";
        break;
      default: {  // som, lom: the smallest or largest point of greatest grade
        // Ties are settled by comparing the points' values and not their indices: method code 3
        // keeps the smaller z, and the other the larger.
        const std::string prefer = s_.fls_codes[6] == 3 ? "z < chosen" : "z > chosen";
        text += "    double chosen, greatest, z, g;\n" + first;
        text += "    chosen = z;\n    greatest = g;\n";
        text += "    for (k = 1; k < " + N + "; ++k) {\n" + call +
                "        if (g == greatest) {\n            if (" + prefer + ") chosen = z;\n"
                "        } else if (g > greatest) {\n            chosen = z;\n            greatest = g;\n"
                "        }\n    }\n";
        text += "    *result = chosen;\n    return 0;\n";
        break;
      }
    }
    return text + "}\n\n";
  }

  // Tables: the aggregated set of output o into `set`, before defuzzifying.
  // While every strength lies in [0, 1] and every table in [0, 1], a grade of
  // 0 implies 0 (or -0) and aggregating that changes no running grade (which
  // stays finite, >= 0 and never -0), so each rule is applied only over the
  // stretch of points where its table is not 0, and not at all at strength 0.
  // Otherwise every point goes through the grade function.
  std::string aggregated_set(std::int32_t o, std::int32_t n, const std::string &fn, const std::string &point,
                             const std::map<std::int32_t, std::string> &rule_grades) {
    // The part of a rule's table between its first and last nonzero grades. The table 0, 0, 0.5,
    // 1, 0 gives 2 to 3; zeros between nonzero grades stay inside the stretch.
    struct Stretch {
      std::int32_t rule;
      std::int64_t first, last;  // first > last: the set is 0 everywhere
    };
    std::vector<Stretch> stretches;
    bool in_unit = true;
    for (std::int32_t r = 0; r < s_.nrules; ++r) {
      const std::int32_t entry = s_.rule_code(r, s_.nin + o);
      if (entry == 0) continue;
      // Not tested for null: the caller must have had true from known_grades, which makes sure
      // that each concluding rule has a table.
      const ConsequentTable *t = table_of(o, r);
      // Starts with first past the end and last before the beginning, so a table of zeros ends
      // with first > last.
      Stretch st{r, static_cast<std::int64_t>(t->grades.size()), -1};
      for (std::size_t k = 0; k < t->grades.size(); ++k) {
        const double g = t->grades[k];
        // Written as a negation so that a NaN grade also rules out the short path.
        if (!(g >= 0.0 && g <= 1.0)) in_unit = false;
        if (g != 0.0) {
          st.first = std::min<std::int64_t>(st.first, static_cast<std::int64_t>(k));
          st.last = static_cast<std::int64_t>(k);
        }
      }
      stretches.push_back(st);
    }
    // The set is a local array of the generated function, which keeps the function reentrant at
    // the cost of n doubles on its stack.
    std::string text = "    double set[" + num(n) + "];\n";
    const std::string general = "        for (k = 0; k < " + num(n) + "; ++k) {\n            code = " + fn +
                                "_grade(strength, k, " + point +
                                "(k), &set[k]);\n            if (code != 0) return code;\n        }\n";
    if (!in_unit || stretches.empty()) {
      text += "    (void)code;\n" + general.substr(4);  // no fast path: one level less
      return text;
    }
    // The cast covers the case in which each rule's set is 0 everywhere, so that nothing below
    // uses b.
    text += "    double b;\n    (void)b;\n    if (";
    for (std::size_t j = 0; j < stretches.size(); ++j) {
      const std::string f = "strength[" + num(stretches[j].rule) + "]";
      // The strengths are known only at run time, so the C tests them itself. A NaN strength fails
      // both comparisons and leads to the general path.
      text += std::string(j ? "\n        && " : "") + "(" + f + " >= 0.0 && " + f + " <= 1.0)";
    }
    text += ") {\n";
    // Only grades computed at run time need z; grades from tables are read by index.
    if (!o_.constant_tables) text += "        double z;\n        (void)z;\n";
    // The same starting value as a in the grade function.
    text += "        for (k = 0; k < " + num(n) + "; ++k) set[k] = 0.0;\n";
    const int implication = s_.fls_codes[4];
    const int aggregation = s_.fls_codes[5];
    // Here the loop over rules is the outer one, while the general path takes all rules at one
    // point before the next. At any single point the rules still follow in the same order, so the
    // sums round alike.
    for (const Stretch &st : stretches) {
      const std::string f = "strength[" + num(st.rule) + "]";
      if (st.first > st.last) {
        text += "        /* rule " + num(st.rule + 1) + ": its set is 0 at every point */\n";
        continue;
      }
      text += "        /* rule " + num(st.rule + 1) + ": its set is not 0 from point k = " + num(st.first) + " to " +
              num(st.last) + " */\n";
      text += "        if (" + f + " != 0.0) {\n            for (k = " + num(st.first) + "; k <= " +
              num(st.last) + "; ++k) {\n";
      if (!o_.constant_tables) text += "                z = " + point + "(k);\n";
      // Three more levels of indentation bring the stored statements in line with the innermost
      // loop.
      std::string grade = indented(indented(indented(rule_grades.at(st.rule))));
      text += grade;
      // Implication and aggregation repeat the operations of the grade function with set[k] in
      // place of a. The two must be changed together, or the result would depend on which path a
      // sample takes.
      text += implication == 0 ? "                if (!(" + f + " >= b)) b = " + f + ";\n"
                               : "                b = " + f + " * b;\n";
      text += aggregation == 0   ? "                if (!(set[k] >= b)) set[k] = b;\n"
              : aggregation == 1 ? "                set[k] = set[k] + b;\n"
                                 : "                set[k] = (set[k] + b) - set[k] * b;\n";
      text += "            }\n        }\n";
    }
    text += "    } else {\n" + general + "    }\n";
    return text;
  }

  // Whether the library's grades of every set concluding on output o are at
  // hand, without a failure (a fixed failure takes the per-point path).
  bool known_grades(std::int32_t o) const {
    // An output without concluding rules passes as well; aggregated_set then finds no stretches
    // and takes the general path.
    for (std::int32_t r = 0; r < s_.nrules; ++r) {
      if (s_.rule_code(r, s_.nin + o) == 0) continue;
      const ConsequentTable *t = table_of(o, r);
      if (t == nullptr || t->failure != 0) return false;
    }
    return true;
  }

  static std::string indented(const std::string &block) {
    std::string out;
    std::size_t start = 0;
    // Handles one line per turn, newline included; a last line without a newline is still copied.
    while (start < block.size()) {
      const std::size_t end = block.find('\n', start);
      out += "    " + block.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return out;
  }

  // ---- stage 2, Takagi-Sugeno ---------------------------------------------

  std::string weight_array() {
    // Declared at the first request, so a system in which no rule concludes on an output gets no
    // unused array. Later requests return the same name.
    if (weights_.empty() && s_.nrules > 0) {
      weights_ = p_ + "_rule_weight";
      // Reserved so that constant does not give the same name to a term's array.
      taken_.insert(weights_);
      constants_ += "/* the weight of every rule */\nstatic const double " + weights_ + "[" +
                    num(s_.nrules) + "] = {";
      for (std::int32_t r = 0; r < s_.nrules; ++r) {
        constants_ += (r % 8 == 0 ? "\n    " : " ") + c_double(s_.rule_weights[static_cast<std::size_t>(r)]);
        if (r + 1 < s_.nrules) constants_ += ",";
      }
      constants_ += "\n};\n";
    }
    return weights_;
  }

  std::string sugeno_output(std::int32_t o) {
    // Code 6 stands for the weighted sum, and other codes give the average. Strengths 0.25 and
    // 0.75 with weights of 1 and constants 10 and 20 give the sum 2.5 + 15 = 17.5, which the
    // average divides by the total strength of 1.
    const bool average = s_.fls_codes[6] != 6;
    std::string body;
    std::string totals;
    bool any_rule = false;
    for (std::int32_t r = 0; r < s_.nrules; ++r) {
      const std::int32_t entry = s_.rule_code(r, s_.nin + o);  // its sign is not used
      if (entry == 0) continue;
      any_rule = true;
      const int type = type_code(entry);
      const double *slot = s_.consequent_slot(o, r);
      const std::string w = weight_array() + "[" + num(r) + "]";
      body += "    /* rule " + num(r + 1) + ": " +
              comment_text(variable_name(true, o) + " is " + term_name(true, o, r)) + " */\n";
      if (type == kConstantCode) {
        body += "    g = " + term_parameters(true, o, r, type, slot, 1) + "[0];\n";
      } else {
        // A linear consequent holds one coefficient per input and then the constant: with two
        // inputs and parameters (a, b, c) the value is c + a * x[0] + b * x[1], added up in that
        // order.
        const std::string p = term_parameters(true, o, r, type, slot, static_cast<std::size_t>(s_.nin) + 1);
        body += "    g = " + p + "[" + num(s_.nin) + "];\n";
        // A coefficient of exactly 0 skips its input, NaN or not.
        for (std::int32_t i = 0; i < s_.nin; ++i)
          if (slot[i] != 0) body += "    g = g + " + p + "[" + num(i) + "] * x[" + num(i) + "];\n";
      }
      // The brackets fix the order of the two products, and with it the rounding.
      body += "    sum = sum + (strength[" + num(r) + "] * " + w + ") * g;\n";
      // A zero weight adds nothing to the total, whatever the strength.
      if (average && s_.rule_weights[static_cast<std::size_t>(r)] != 0)
        totals += "    total = total + " + w + " * strength[" + num(r) + "];\n";
    }
    std::string text = "/* Output " + num(o + 1) + " \"" + comment_text(variable_name(true, o)) +
                       "\": the " + (average ? "weighted average" : "weighted sum") +
                       " of the functions of the rules that conclude on it. */\n";
    // Returns the value directly and not through a code, because nothing in this function reports
    // a failure.
    text += "static double " + p_ + "_output_" + num(o + 1) + "(const double *x, const double *strength)\n{\n";
    text += "    double sum = 0.0";
    if (any_rule) text += ", g";
    if (average) text += ", total = 0.0";
    text += ";\n    (void)x;\n    (void)strength;\n" + body;
    if (!average) return text + "    return sum;\n}\n\n";
    // An output no rule reaches divides 0 by 0, as evalfls does.
    return text + totals + "    return sum / total;\n}\n\n";
  }

  // ---- entries -------------------------------------------------------------

  std::string entries() {
    // C does not allow an array of length 0, so a system without rules still gets one element.
    const std::string nr = num(s_.nrules > 0 ? s_.nrules : 1);
    std::string text = "int " + p_ + "(const double *inputs, double *outputs)\n{\n";
    text += "    double strength[" + nr + "];\n    int code = " + p_ + "_fire(inputs, strength);\n";
    if (firing_always_fails_) {
      // The strengths are never complete: nothing reads them.
      return text + "    (void)outputs;\n    return code;\n}\n\n" + "int " + p_ +
             "_firing(const double *inputs, double *strengths)\n{\n    double strength[" + nr +
             "];\n    (void)strengths;\n    return " + p_ + "_fire(inputs, strength);\n}\n\n" + message_function();
    }
    text += "    if (code != 0) return code;\n";
    if (s_.nout == 0) text += "    (void)outputs;\n";
    // The outputs are computed in order, and a Mamdani failure returns at once, so the code given
    // is that of the first output to fail.
    for (std::int32_t o = 0; o < s_.nout; ++o) {
      const std::string fn = p_ + "_output_" + num(o + 1);
      if (s_.takagi_sugeno())
        text += "    outputs[" + num(o) + "] = " + fn + "(inputs, strength);\n";
      else
        text += "    code = " + fn + "(strength, &outputs[" + num(o) + "]);\n    if (code != 0) return code;\n";
    }
    text += "    return 0;\n}\n\n";

    text += "int " + p_ + "_firing(const double *inputs, double *strengths)\n{\n";
    // The rules fire into a local array that is copied out only on success; firing straight into
    // the caller's array would leave it half written when a rule fails.
    text += "    double strength[" + nr + "];\n    int code = " + p_ + "_fire(inputs, strength);\n";
    text += "    long r;\n    if (code != 0) return code;\n";
    text += "    for (r = 0; r < " + num(s_.nrules) + "; ++r) strengths[r] = strength[r];\n";
    text += "    return 0;\n}\n\n";

    return text + message_function();
  }

  std::string message_function() const {
    std::string text = "const char *" + p_ + "_message(int code)\n{\n    switch (code) {\n";
    text += "    case 0: return \"\";\n";
    // Covers the whole failure table and not just the recorded codes, matching the macros that
    // declarations defines for each entry.
    for (const auto &entry : failure_table())
      text += "    case " + m_ + "_E_" + std::string(entry.suffix) + ": return " + c_string(entry.message) + ";\n";
    text += "    default: return \"unknown code\";\n    }\n}\n";
    return text;
  }

  // ---- header --------------------------------------------------------------

  std::string banner() const {
    const std::string type = s_.takagi_sugeno() ? "Takagi-Sugeno" : "Mamdani";
    std::string sets;
    // Only Mamdani outputs are sampled at points, so a Takagi-Sugeno banner leaves this passage
    // out.
    if (!s_.takagi_sugeno()) {
      sets = "   Outputs sampled at";
      for (std::int32_t o = 0; o < s_.nout; ++o) sets += (o ? ", " : " ") + num(points_of(o));
      sets += std::string(" points; consequent sets ") +
              (o_.constant_tables ? "read from constant tables" : "graded at run time") + ".\n";
    }
    return "/* " + comment_text(p_) + ": the fuzzy system \"" + comment_text(s_.name) + "\" of " +
           comment_text(s_.source) + ".\n"
           "   Generated by ovrin codegen " OVRIN_CODEGEN_VERSION "; edit the system, not this file.\n"
           "   " + type + ", " + plural(s_.nin, "input") + ", " + plural(s_.nout, "output") + ", " +
           plural(s_.nrules, "rule") + ".\n" + sets +
           "\n"
           "   Gives evalfls's results bit for bit on the machine that runs evalfls when\n"
           "   compiled as C99 or C++ with " + kRequiredFlags + " and without -ffast-math,\n"
           "   -Ofast or -funsafe-math-optimizations, with IEEE double arithmetic (x86-64\n"
           "   SSE2, not the x87 unit) and the same C math library (exp, pow). Tested with\n"
           "   gcc and clang at -O2: -std=c99 -Wall -Wextra -pedantic -Werror, and as C++.\n"
           "   NaN results are NaN there too; their sign and payload bits are not compared.\n"
           "   No allocation and no mutable global state: every entry is reentrant. */\n";
  }

  std::string declarations() const {
    std::string text = "#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n";
    text += "#define " + m_ + "_INPUTS " + num(s_.nin) + "\n";
    text += "#define " + m_ + "_OUTPUTS " + num(s_.nout) + "\n";
    text += "#define " + m_ + "_RULES " + num(s_.nrules) + "\n\n";
    text += "/* Return codes: 0 success; otherwise the failure evalfls reports for the\n"
            "   sample, whose message NAME_message gives. Codes this system can return:";
    std::string can;
    // possible_ is an ordered set, so the codes are listed once each and in ascending order. The
    // list is complete only after all bodies have been built.
    for (const int c : possible_) can += " " + num(c);
    text += (can.empty() ? std::string(" none") : can) + ". */\n";
    for (const auto &entry : failure_table())
      text += "#define " + m_ + "_E_" + std::string(entry.suffix) + " " + num(entry.code) + "\n";
    text += "\n/* outputs[o] := output o + 1 of the sample inputs[0.." + num(s_.nin - 1) + "]";
    for (std::int32_t i = 0; i < s_.nin; ++i)
      text += (i ? ", " : " (") + comment_text(variable_name(false, i));
    text += s_.nin ? ")" : "";
    text += ".\n   Returns 0, or a code above: the outputs from the one that failed on are\n"
            "   then left untouched (those before it hold their values). */\n";
    text += "int " + p_ + "(const double *inputs, double *outputs);\n\n";
    text += "/* strengths[r] := the firing strength of rule r + 1 for the sample; on a\n"
            "   failure (nonzero code) strengths is left untouched. */\n";
    text += "int " + p_ + "_firing(const double *inputs, double *strengths);\n\n";
    text += "/* evalfls's message for a return code. */\n";
    text += "const char *" + p_ + "_message(int code);\n\n";
    text += "#ifdef __cplusplus\n}\n#endif\n";
    return text;
  }

  std::string header() const {
    // Derived from the function's name, so headers generated for different names can be included
    // together.
    const std::string guard = m_ + "_H_INCLUDED";
    return banner() + "\n#ifndef " + guard + "\n#define " + guard + "\n\n" + declarations() +
           "\n#endif\n";
  }

  const CodegenSystem &s_;
  const CodegenOptions &o_;
  std::string p_;
  std::string m_;
  RoutineSet routines_;
  // The text of the constant arrays, added to while the bodies are built and placed ahead of them
  // in the source.
  std::string constants_;
  std::string weights_;
  // Leads from a term's key to the name of the array already declared for it.
  std::map<std::tuple<int, std::int32_t, std::int32_t, int>, std::string> names_;
  // The names given to arrays so far, which constant consults before choosing a new one.
  std::set<std::string> taken_;
  std::set<int> possible_;
  bool firing_always_fails_ = false;
};

}  // namespace

// The check has to come first: Generator uses codes and variable numbers as indices into the name
// tables and ranges without testing them again.
GeneratedCode generate_c(const CodegenSystem &system, const CodegenOptions &options) {
  check_input(system, options);
  return Generator(system, options).run();
}

}  // namespace ovrin::codegen
