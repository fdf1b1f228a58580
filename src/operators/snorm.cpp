/*
 * Reduces each row of grades to one fuzzy-OR grade. The class name is looked up, its parameter
 * checked, and a two-operand step for that class handed to fold_columns, which feeds the running
 * value back in as the next left operand. Steps that divide raise a message and return false on a
 * zero denominator, and that result goes straight back to the caller. A class code is turned into
 * its table name and takes the same route, so both entries share one set of checks.
 */
#include <cmath>
#include <string_view>

#include "operators/class_by_code.h"
#include "operators/column_fold.h"
#include "operators/norm_parameter.h"
#include "operators/norms.h"
#include "operators/operator_classes.h"

namespace ovrin::operators {
namespace {

constexpr std::string_view kUnknownClass = "Unknow s-norm class.";
constexpr NormParameterMessages kParameterMessages{
    "dubois s-norm class need 1 parameter.", "dubois s-norm class need 0<=parameter<=1.",
    "yagger s-norm class need 1 parameter.", "yagger s-norm class need parameter>0."};
constexpr std::string_view kDuboisPole =
    "UNKNOW VALUE IN DOUBOIS S-NORM CLASS (DUE INPUT AND PARAMETER";
constexpr std::string_view kEinsteinPole =
    "UNKNOW VALUE IN EINSTEIN S-NORM CLASS DUE INPUT AND PARAMETER";

// The s-norm's neutral element, the fold of no operand at all.
constexpr double kNeutral = 0.0;

}  // namespace

bool snorm_by_name(const char *name, const double *x, std::int64_t m, std::int64_t n,
                   const double *p, std::int64_t np, double *y, ErrorSink &sink) {
  const auto selected = select_by_name<SNormClass>(name, kSNormNames);
  if (!selected) return fail(sink, kUnknownClass);
  // The check has already raised its own message, so a plain false keeps it to one. Passing it
  // also guarantees that p[0] may be read below.
  if (!norm_parameter_accepted(*selected, p, np, kParameterMessages, sink)) return false;

  // Each step combines the running value a with the next operand b.
  switch (*selected) {
    case SNormClass::Dubois: {
      // (a + b - ab - min(a, b, 1 - alpha)) / max(1 - a, 1 - b, alpha)
      const double alpha = p[0];
      const double one_minus_alpha = 1.0 - alpha;
      return fold_columns(x, m, n, y, kNeutral, [&](double a, double b, double &out) {
        const double num = (a + b - a * b) - ordered_min(ordered_min(a, b), one_minus_alpha);
        const double den = ordered_max(ordered_max(1.0 - a, 1.0 - b), alpha);
        // For grades in [0, 1] this needs alpha = 0 and a = b = 1. Otherwise, with a = 0.5, b =
        // 0.8, alpha = 0.5: (0.9 - 0.5) / 0.5 = 0.8.
        if (den == 0.0) return fail(sink, kDuboisPole);
        out = num / den;
        return true;
      });
    }
    case SNormClass::Yager: {
      // min(1, (a^w + b^w)^(1/w)); a NaN power gives 1.
      const double w = p[0];
      const double inverse_w = 1.0 / w;
      return fold_columns(x, m, n, y, kNeutral, [&](double a, double b, double &out) {
        const double pa = std::pow(a, w);
        const double pb = std::pow(b, w);
        // With w = 2, 0.3 and 0.4 give sqrt(0.09 + 0.16) = 0.5.
        out = at_most_one(std::pow(pa + pb, inverse_w));
        return true;
      });
    }
    case SNormClass::Dsum:
      // Drastic sum: the other operand where one is exactly 0, else 1.
      return fold_columns(x, m, n, y, kNeutral, [](double a, double b, double &out) {
        // Exact comparison with 0: 0.3 and 0 give 0.3, but 0.3 and 0.001 give 1.
        out = b == 0.0 ? a : (a == 0.0 ? b : 1.0);
        return true;
      });
    case SNormClass::Esum:
      // (a + b) / (1 + ab)
      return fold_columns(x, m, n, y, kNeutral, [&](double a, double b, double &out) {
        const double e = a * b + 1.0;
        // Zero only where ab = -1, which grades in [0, 1] cannot reach; 0.5 and 0.5 give 1 / 1.25
        // = 0.8.
        if (e == 0.0) return fail(sink, kEinsteinPole);
        out = (a + b) / e;
        return true;
      });
    case SNormClass::Asum:
      return fold_columns(x, m, n, y, kNeutral, [](double a, double b, double &out) {
        out = a + b - a * b;
        return true;
      });
    case SNormClass::Max:
      return fold_columns(x, m, n, y, kNeutral, [](double a, double b, double &out) {
        out = max_step(a, b);
        return true;
      });
  }
  // Every enumerator returns above, so no message is raised on this path.
  return false;
}

bool snorm_by_code(int code, const double *x, std::int64_t m, std::int64_t n,
                   const double *p, double *y, ErrorSink &sink) {
  const auto *entry = entry_for_code(code, kSNormNames);
  if (entry == nullptr) return fail(sink, kUnknownClass);
  // Only the count is supplied here; the value is still checked, so code 1 with p[0] = 0 is
  // refused.
  const std::int64_t np = takes_parameter(entry->value) ? 1 : 0;
  return snorm_by_name(entry->name.data(), x, m, n, p, np, y, sink);
}

}  // namespace ovrin::operators
