/*
 * Reduces each row of grades to one fuzzy-AND grade. Selecting the class and checking its
 * parameter come before any folding, so a refusal there leaves the output alone. After that
 * fold_columns applies the chosen step, with the result so far as left operand and the next
 * column's grade as right operand. Only the two dividing classes can fail during the fold, each
 * with its own message. Selection by code goes through the table name and back into selection by
 * name.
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

constexpr std::string_view kUnknownClass = "Unknow t-norm class.";
// The block test looks for "yagger t-norm class need parameter>0." as spelled here, so a change of
// wording has to be made there too.
constexpr NormParameterMessages kParameterMessages{
    "dubois t-norm class need 1 parameter.", "dubois t-norm class need 0<=parameter<=1.",
    "yagger t-norm class need 1 parameter.", "yagger t-norm class need parameter>0."};
constexpr std::string_view kDuboisPole =
    "UNKNOW VALUE IN DUBOIS TNORM CLASS DUE INPUT AND PARAMETER";
constexpr std::string_view kEinsteinPole =
    "UNKNOW VALUE IN EINSTEIN TNORM CLASS DUE INPUT AND PARAMETER";

// The t-norm's neutral element, the fold of no operand at all.
constexpr double kNeutral = 1.0;

}  // namespace

bool tnorm_by_name(const char *name, const double *x, std::int64_t m, std::int64_t n,
                   const double *p, std::int64_t np, double *y, ErrorSink &sink) {
  const auto selected = select_by_name<TNormClass>(name, kTNormNames);
  if (!selected) return fail(sink, kUnknownClass);
  if (!norm_parameter_accepted(*selected, p, np, kParameterMessages, sink)) return false;

  // Each step combines the running value a with the next operand b.
  switch (*selected) {
    case TNormClass::Dubois: {
      // ab / max(a, b, alpha)
      const double alpha = p[0];
      return fold_columns(x, m, n, y, kNeutral, [&](double a, double b, double &out) {
        const double d = ordered_max(ordered_max(a, b), alpha);
        // For grades in [0, 1] this needs a, b and alpha all 0. Otherwise 0.5 and 0.8 with alpha =
        // 0.6 give 0.4 / 0.8 = 0.5, the smaller grade, while alpha = 1 gives the plain product
        // 0.4.
        if (d == 0.0) return fail(sink, kDuboisPole);
        out = a * b / d;
        return true;
      });
    }
    case TNormClass::Yager: {
      // 1 - min(1, ((1 - a)^w + (1 - b)^w)^(1/w)); a NaN power counts as 1.
      const double w = p[0];
      // The parameter check refused w <= 0, so this does not divide by zero.
      const double inverse_w = 1.0 / w;
      return fold_columns(x, m, n, y, kNeutral, [&](double a, double b, double &out) {
        const double pa = std::pow(1.0 - a, w);
        const double pb = std::pow(1.0 - b, w);
        // With w = 2, 0.7 and 0.6 give 1 - sqrt(0.09 + 0.16) = 0.5.
        out = 1.0 - at_most_one(std::pow(pa + pb, inverse_w));
        return true;
      });
    }
    case TNormClass::Dprod:
      // Drastic product: the other operand where one is exactly 1, else 0.
      return fold_columns(x, m, n, y, kNeutral, [](double a, double b, double &out) {
        // Exact comparison with 1: 1 and 0.4 give 0.4, but 0.999 and 0.4 give 0.
        out = b == 1.0 ? a : (a == 1.0 ? b : 0.0);
        return true;
      });
    case TNormClass::Eprod:
      // ab / (2 - (a + b - ab))
      return fold_columns(x, m, n, y, kNeutral, [&](double a, double b, double &out) {
        const double d = 2.0 - (a + b - a * b);
        // For grades in [0, 1] the denominator stays within 1 to 2; it takes a pair such as 0 and
        // 2 to make it zero. 0.5 and 0.5 give 0.25 / 1.25 = 0.2.
        if (d == 0.0) return fail(sink, kEinsteinPole);
        out = a * b / d;
        return true;
      });
    case TNormClass::Aprod:
      return fold_columns(x, m, n, y, kNeutral, [](double a, double b, double &out) {
        out = a * b;
        return true;
      });
    case TNormClass::Min:
      return fold_columns(x, m, n, y, kNeutral, [](double a, double b, double &out) {
        out = min_step(a, b);
        return true;
      });
  }
  return false;
}

bool tnorm_by_code(int code, const double *x, std::int64_t m, std::int64_t n,
                   const double *p, double *y, ErrorSink &sink) {
  const auto *entry = entry_for_code(code, kTNormNames);
  if (entry == nullptr) return fail(sink, kUnknownClass);
  // Classes without a parameter get 0, so p may be anything for them.
  const std::int64_t np = takes_parameter(entry->value) ? 1 : 0;
  return tnorm_by_name(entry->name.data(), x, m, n, p, np, y, sink);
}

}  // namespace ovrin::operators
