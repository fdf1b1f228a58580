/*
 * Writes the C helper functions that generated code calls: membership shapes, the t-norm, s-norm
 * and complement, and wrappers around exp and pow. A caller first registers routines through use
 * and shape, which record names in used_ and hand back the prefixed C name to call. text then
 * writes what was recorded, so it has to come after the registrations. Operators with a possible
 * zero denominator return an int code and pass the result through a pointer, and the can_fail
 * functions tell a caller which form to expect.
 */
#include "c_routines.h"

#include <string_view>
#include <vector>

#include "c_literal.h"
#include "c_generator.h"
#include "membership/membership_types.h"
#include "operators/operator_classes.h"

namespace ovrin::codegen {
namespace {

using operators::ComplementClass;
using operators::SNormClass;
using operators::TNormClass;

// Replaces every "@" in a template by the prefix, and "#" by the prefix of
// the return-code macros.
std::string with_prefix(std::string_view text, const std::string &prefix) {
  // With the prefix "fis", "@_exp" becomes "fis_exp". Each '@' and '#' is replaced wherever it
  // stands, so a template cannot hold a preprocessor directive or use either character literally.
  std::string out;
  for (const char c : text) {
    if (c == '@')
      out += prefix;
    else if (c == '#')
      out += macro_prefix(prefix);
    else
      out += c;
  }
  return out;
}

// The name is both the key kept in used_ and the suffix of the C function. needs is followed one
// level deep only, so a shape has to list its building blocks in full.
struct Routine {
  std::string_view name;
  std::vector<std::string_view> needs;
  std::string_view text;
};

// Shapes and their building blocks, in the order they are written out. A
// comparison that fails for NaN falls through to the next case, as in the
// library.
const std::vector<Routine> &shape_routines() {
  // Building blocks stand before the shapes that call them, since the C functions have no separate
  // prototypes. In s_curve, a = 0 and b = 10 give 2 * 0.25^2 = 0.125 at x = 2.5 and 0.875 at 7.5;
  // with a >= b it is a step at the midpoint, which avoids dividing by zero. trimf and trapmf test
  // the feet first, so a vertical edge such as p[0] == p[1] never reaches its division. A NaN
  // input fails their comparisons and comes out of the last return as NaN.
  static const std::vector<Routine> routines{
      {"sigmoid", {},
       "static double @_sigmoid(double x, double slope, double crossover)\n{\n"
       "    return 1.0 / (1.0 + @_exp(-slope * (x - crossover)));\n}\n"},
      {"s_curve", {},
       "static double @_s_curve(double x, double a, double b)\n{\n"
       "    const double mid = (a + b) * 0.5;\n"
       "    double t;\n"
       "    if (a >= b) return x >= mid ? 1.0 : 0.0;\n"
       "    if (x <= a) return 0.0;\n"
       "    if (x <= mid) {\n        t = (x - a) / (b - a);\n        return 2.0 * (t * t);\n    }\n"
       "    if (x <= b) {\n        t = (b - x) / (b - a);\n        return 1.0 - 2.0 * (t * t);\n    }\n"
       "    return 1.0;\n}\n"},
      {"z_curve", {},
       "static double @_z_curve(double x, double a, double b)\n{\n"
       "    const double mid = (a + b) * 0.5;\n"
       "    double t;\n"
       "    if (a >= b) return x <= mid ? 1.0 : 0.0;\n"
       "    if (x <= a) return 1.0;\n"
       "    if (x <= mid) {\n        t = (x - a) / (b - a);\n        return 1.0 - 2.0 * (t * t);\n    }\n"
       "    if (x <= b) {\n        t = (b - x) / (b - a);\n        return 2.0 * (t * t);\n    }\n"
       "    return 0.0;\n}\n"},
      {"trimf", {},
       "static double @_trimf(double v, const double *p)\n{\n"
       "    if (v <= p[0]) return 0.0;\n"
       "    if (v >= p[2]) return 0.0;\n"
       "    if (v < p[1]) return (v - p[0]) / (p[1] - p[0]);\n"
       "    if (v == p[1]) return 1.0;\n"
       "    return (p[2] - v) / (p[2] - p[1]);\n}\n"},
      {"trapmf", {},
       "static double @_trapmf(double v, const double *p)\n{\n"
       "    if (v <= p[0]) return 0.0;\n"
       "    if (v >= p[3]) return 0.0;\n"
       "    if (v < p[1]) return (v - p[0]) / (p[1] - p[0]);\n"
       "    if (v <= p[2]) return 1.0;\n"
       "    return (p[3] - v) / (p[3] - p[2]);\n}\n"},
      {"gaussmf", {},
       "static double @_gaussmf(double v, const double *p)\n{\n"
       "    const double d = v - p[0];\n"
       "    return @_exp(-(d * d) / (p[1] * p[1]));\n}\n"},
      {"gauss2mf", {},
       "static double @_gauss2mf(double v, const double *p)\n{\n"
       "    double left = 1.0, right = 1.0, t;\n"
       "    if (v <= p[0]) {\n        t = v - p[0];\n        left = @_exp(-(t * t) / (p[1] * p[1]));\n    }\n"
       "    if (v >= p[2]) {\n        t = v - p[2];\n        right = @_exp(-(t * t) / (p[3] * p[3]));\n    }\n"
       "    return left * right;\n}\n"},
      {"sigmf", {"sigmoid"},
       "static double @_sigmf(double v, const double *p)\n{\n"
       "    return @_sigmoid(v, p[0], p[1]);\n}\n"},
      {"psigmf", {"sigmoid"},
       "static double @_psigmf(double v, const double *p)\n{\n"
       "    return @_sigmoid(v, p[0], p[1]) * @_sigmoid(v, p[2], p[3]);\n}\n"},
      {"dsigmf", {"sigmoid"},
       "static double @_dsigmf(double v, const double *p)\n{\n"
       "    return fabs(@_sigmoid(v, p[0], p[1]) - @_sigmoid(v, p[2], p[3]));\n}\n"},
      {"gbellmf", {},
       "static double @_gbellmf(double v, const double *p)\n{\n"
       "    if (p[2] == 0) return 0.5;\n"
       "    if (p[2] < 0) return 0.0;\n"
       "    return 1.0 / (1.0 + @_pow(fabs((v - p[0]) / p[1]), p[2]));\n}\n"},
      {"pimf", {"s_curve", "z_curve"},
       "static double @_pimf(double v, const double *p)\n{\n"
       "    return @_s_curve(v, p[0], p[1]) * @_z_curve(v, p[2], p[3]);\n}\n"},
      {"smf", {"s_curve"},
       "static double @_smf(double v, const double *p)\n{\n"
       "    return @_s_curve(v, p[0], p[1]);\n}\n"},
      {"zmf", {"z_curve"},
       "static double @_zmf(double v, const double *p)\n{\n"
       "    return @_z_curve(v, p[0], p[1]);\n}\n"},
  };
  return routines;
}

// The fold step of the t-norm class, parameter inlined.
std::string tnorm_text(int code, double parameter) {
  // The parameter becomes a literal in the C text, so the generated function takes only the two
  // grades. Operators without a parameter ignore it.
  const std::string par = c_double(parameter);
  switch (static_cast<TNormClass>(code)) {
    case TNormClass::Dubois:
      // With alpha = 0.8, grades 0.4 and 0.5 give 0.2 / 0.8 = 0.25. When a, b and alpha are all 0
      // the denominator is 0, and the code is returned with *out left unwritten.
      return "/* t-norm dubois, alpha = TNormPar: ab / max(a, b, alpha) */\n"
             "static int @_tnorm(double a, double b, double *out)\n{\n"
             "    const double alpha = " + par + ";\n"
             "    const double m = a >= b ? a : b;\n"
             "    const double d = m >= alpha ? m : alpha;\n"
             "    if (d == 0.0) return #_E_DUBOIS_TNORM_POLE;\n"
             "    *out = a * b / d;\n    return 0;\n}\n";
    case TNormClass::Yager:
      // With w = 2, grades 0.4 and 0.2 give 0.36 + 0.64 = 1, so r is 1 and the result 0. A NaN r
      // fails the comparison and counts as 1, which also gives 0.
      return "/* t-norm yager, w = TNormPar: 1 - min(1, ((1 - a)^w + (1 - b)^w)^(1/w)) */\n"
             "static double @_tnorm(double a, double b)\n{\n"
             "    const double w = " + par + ";\n"
             "    const double inverse_w = 1.0 / w;\n"
             "    const double pa = @_pow(1.0 - a, w);\n"
             "    const double pb = @_pow(1.0 - b, w);\n"
             "    const double r = @_pow(pa + pb, inverse_w);\n"
             "    return 1.0 - (1.0 >= r ? r : 1.0);\n}\n";
    case TNormClass::Dprod:
      // A grade of exactly 1 is neutral and returns the other one; 0.9 with 0.9 gives 0.
      return "/* t-norm dprod (drastic product) */\n"
             "static double @_tnorm(double a, double b)\n{\n"
             "    return b == 1.0 ? a : (a == 1.0 ? b : 0.0);\n}\n";
    case TNormClass::Eprod:
      // Grades 0.5 and 0.5 give 0.25 / 1.25 = 0.2. For grades between 0 and 1 the denominator is
      // at least 1; zero needs values outside that range, such as 0 and 2.
      return "/* t-norm eprod (Einstein product): ab / (2 - (a + b - ab)) */\n"
             "static int @_tnorm(double a, double b, double *out)\n{\n"
             "    const double d = 2.0 - (a + b - a * b);\n"
             "    if (d == 0.0) return #_E_EINSTEIN_TNORM_POLE;\n"
             "    *out = a * b / d;\n    return 0;\n}\n";
    case TNormClass::Aprod:
      return "/* t-norm aprod (algebraic product) */\n"
             "static double @_tnorm(double a, double b)\n{\n    return a * b;\n}\n";
    case TNormClass::Min:
      // A NaN on either side makes the comparison false, so a is kept; the order of the arguments
      // therefore matters.
      return "/* t-norm min: b only when strictly smaller */\n"
             "static double @_tnorm(double a, double b)\n{\n    return b < a ? b : a;\n}\n";
  }
  // A code that matches no case yields no function, and routine_text then adds just an empty line.
  return "";
}

// The choice between a plain double result and an int code with *out has to agree with
// snorm_can_fail for each case.
std::string snorm_text(int code, double parameter) {
  const std::string par = c_double(parameter);
  switch (static_cast<SNormClass>(code)) {
    case SNormClass::Dubois:
      // With alpha = 0.8, grades 0.4 and 0.5 give num = 0.7 - 0.2 = 0.5 and den = 0.8, so 0.625.
      // The denominator is 0 when both grades are 1 and alpha is 0.
      return "/* s-norm dubois, alpha = SNormPar:\n"
             "   (a + b - ab - min(a, b, 1 - alpha)) / max(1 - a, 1 - b, alpha) */\n"
             "static int @_snorm(double a, double b, double *out)\n{\n"
             "    const double alpha = " + par + ";\n"
             "    const double one_minus_alpha = 1.0 - alpha;\n"
             "    const double low = b >= a ? a : b;\n"
             "    const double num = (a + b - a * b) - (one_minus_alpha >= low ? low : one_minus_alpha);\n"
             "    const double high = (1.0 - a) >= (1.0 - b) ? (1.0 - a) : (1.0 - b);\n"
             "    const double den = high >= alpha ? high : alpha;\n"
             "    if (den == 0.0) return #_E_DUBOIS_SNORM_POLE;\n"
             "    *out = num / den;\n    return 0;\n}\n";
    case SNormClass::Yager:
      // With w = 2, grades 0.3 and 0.4 give the root of 0.25, which is 0.5. A NaN r is replaced by
      // 1.
      return "/* s-norm yager, w = SNormPar: min(1, (a^w + b^w)^(1/w)) */\n"
             "static double @_snorm(double a, double b)\n{\n"
             "    const double w = " + par + ";\n"
             "    const double inverse_w = 1.0 / w;\n"
             "    const double pa = @_pow(a, w);\n"
             "    const double pb = @_pow(b, w);\n"
             "    const double r = @_pow(pa + pb, inverse_w);\n"
             "    return 1.0 >= r ? r : 1.0;\n}\n";
    case SNormClass::Dsum:
      // Here 0 is the neutral grade; 0.1 with 0.2 already gives 1.
      return "/* s-norm dsum (drastic sum) */\n"
             "static double @_snorm(double a, double b)\n{\n"
             "    return b == 0.0 ? a : (a == 0.0 ? b : 1.0);\n}\n";
    case SNormClass::Esum:
      // Grades 0.5 and 0.5 give 1 / 1.25 = 0.8. The denominator vanishes only for a product of -1,
      // which grades between 0 and 1 cannot reach.
      return "/* s-norm esum (Einstein sum): (a + b) / (1 + ab) */\n"
             "static int @_snorm(double a, double b, double *out)\n{\n"
             "    const double e = a * b + 1.0;\n"
             "    if (e == 0.0) return #_E_EINSTEIN_SNORM_POLE;\n"
             "    *out = (a + b) / e;\n    return 0;\n}\n";
    case SNormClass::Asum:
      return "/* s-norm asum (algebraic sum) */\n"
             "static double @_snorm(double a, double b)\n{\n    return a + b - a * b;\n}\n";
    case SNormClass::Max:
      return "/* s-norm max: b only when strictly larger */\n"
             "static double @_snorm(double a, double b)\n{\n    return b > a ? b : a;\n}\n";
  }
  return "";
}

std::string complement_text(int code, double parameter) {
  const std::string par = c_double(parameter);
  switch (static_cast<ComplementClass>(code)) {
    case ComplementClass::One:
      return "/* complement one: 1 - g */\n"
             "static double @_complement(double g)\n{\n    return 1.0 - g;\n}\n";
    case ComplementClass::Yager:
      // With w = 2, g = 0.6 gives the root of 1 - 0.36, which is 0.8.
      return "/* complement yager, w = CompPar: (1 - g^w)^(1/w) */\n"
             "static double @_complement(double g)\n{\n"
             "    const double w = " + par + ";\n"
             "    const double inverse_w = 1.0 / w;\n"
             "    const double t = @_pow(g, w);\n"
             "    return @_pow(1.0 - t, inverse_w);\n}\n";
    case ComplementClass::Sugeno:
      // With lambda = 3, g = 0.5 gives 0.5 / 2.5 = 0.2. The pole lies inside the grade range when
      // lambda is -1 or less, for example lambda = -1 with g = 1.
      return "/* complement sugeno, lambda = CompPar: (1 - g) / (1 + lambda g) */\n"
             "static int @_complement(double g, double *out)\n{\n"
             "    const double lambda = " + par + ";\n"
             "    const double d = lambda * g + 1.0;\n"
             "    if (d == 0.0) return #_E_SUGENO_COMPLEMENT_POLE;\n"
             "    *out = (1.0 - g) / d;\n    return 0;\n}\n";
  }
  return "";
}

}  // namespace

// These three must stay in step with the templates above: true exactly for the classes whose C
// function returns an int. A wrong answer would make the caller use the wrong signature.
bool tnorm_can_fail(int c) {
  return c == static_cast<int>(TNormClass::Dubois) || c == static_cast<int>(TNormClass::Eprod);
}
bool snorm_can_fail(int c) {
  return c == static_cast<int>(SNormClass::Dubois) || c == static_cast<int>(SNormClass::Esum);
}
bool complement_can_fail(int c) { return c == static_cast<int>(ComplementClass::Sugeno); }

// Repeated calls are harmless, because the writing loop tests only whether a name is present and
// writes the routine once.
std::string RoutineSet::use(const std::string &routine) {
  used_.insert(routine);
  return prefix_ + "_" + routine;
}

// type counts from 1 and must lie within kMfTypeNames. Recording the needs here is what gets
// helpers written: pimf also records s_curve and z_curve, without which its C body would call
// undeclared functions.
std::string RoutineSet::shape(int type) {
  const std::string name(membership::kMfTypeNames[static_cast<std::size_t>(type - 1)].name);
  for (const auto &r : shape_routines())
    if (r.name == name)
      for (const auto need : r.needs) used_.insert(std::string(need));
  return use(name);
}

// text cuts this string at the first "static" to reuse the comment alone, so that word must not
// appear inside the comment.
constexpr std::string_view kOpaqueExp =
    "/* exp and pow through a volatile function pointer: no compiler replaces a call whose\n"
    "   arguments it knows (pow(x, 2.0) by x * x, exp of a constant by its own rounding),\n"
    "   so the C library computes them, as it does for the library this code follows. */\n"
    "static double @_exp(double x)\n{\n"
    "    double (*volatile f)(double) = exp;\n    return f(x);\n}\n";
// Carries no comment of its own, since text puts it after the one from kOpaqueExp.
constexpr std::string_view kOpaquePow =
    "static double @_pow(double x, double y)\n{\n"
    "    double (*volatile f)(double, double) = pow;\n    return f(x, y);\n}\n";

// The body is made first because its text shows which wrappers are called, yet the wrappers are
// put in front of it, as C needs them declared before use.
std::string RoutineSet::text(const std::array<int, 7> &codes,
                             const std::array<double, 3> &params) const {
  std::string body = routine_text(codes, params);
  std::string out;
  // The search runs on finished text, so it includes the prefix. Calls made elsewhere in the
  // generated source are not seen here.
  const bool uses_exp = body.find(prefix_ + "_exp(") != std::string::npos;
  const bool uses_pow = body.find(prefix_ + "_pow(") != std::string::npos;
  if (uses_exp || uses_pow) {
    // When only pow is used, this keeps the explanation and drops the exp wrapper, so no unused
    // static function is written.
    std::string math = uses_exp ? std::string(kOpaqueExp) : std::string(kOpaqueExp.substr(0, kOpaqueExp.find("static")));
    if (uses_pow) math += kOpaquePow;
    out += with_prefix(math, prefix_) + "\n";
  }
  return out + body;
}

// codes and params are in different orders: the s-norm uses codes[1] and params[0], the t-norm
// codes[2] and params[1], the complement codes[3] and params[2]. The other codes are not read
// here.
std::string RoutineSet::routine_text(const std::array<int, 7> &codes,
                                     const std::array<double, 3> &params) const {
  std::string out;
  // Walks the table rather than used_, which keeps helpers ahead of their callers whatever the
  // order of registration.
  for (const auto &r : shape_routines())
    if (used_.count(std::string(r.name))) out += with_prefix(r.text, prefix_) + "\n";
  if (used_.count("complement"))
    out += with_prefix(complement_text(codes[3], params[2]), prefix_) + "\n";
  if (used_.count("tnorm")) out += with_prefix(tnorm_text(codes[2], params[1]), prefix_) + "\n";
  if (used_.count("snorm")) out += with_prefix(snorm_text(codes[1], params[0]), prefix_) + "\n";
  return out;
}

}  // namespace ovrin::codegen
