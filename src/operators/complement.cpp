/*
 * Computes the complement of a matrix of grades with one of three classes: one, Yager or Sugeno.
 * The by-name routine does the work: it selects the class, checks its parameter, then transforms
 * the elements. The by-code routine finds the table entry for the code and forwards that entry's
 * name. Problems are raised through the error sink and give a false return.
 */
#include "operators/complement.h"

#include <cmath>
#include <string_view>

#include "operators/class_by_code.h"
#include "operators/operator_classes.h"

namespace ovrin::operators {
namespace {

constexpr std::string_view kUnknownClass = "Unknow complement class.";
constexpr std::string_view kYagerCount = "yagger complement class need 1 parameter.";
constexpr std::string_view kYagerValue = "yagger complenent class need parameter>0.";
constexpr std::string_view kSugenoCount = "sugeno complement class need 1 parameter.";
constexpr std::string_view kSugenoValue = "sugeno complenent class need parameter>-1.";
constexpr std::string_view kSugenoPole =
    "UNKNOW VALUE IN SUGENO COMPLEMENT (DUE PARAMETER AND INPUT)";

// The count is checked before the value, so p is read only when it holds one.
// The bounds are tested as rejections, so a NaN parameter is accepted.
bool parameter_accepted(ComplementClass c, const double *p, std::int64_t np,
                        ErrorSink &sink) {
  switch (c) {
    case ComplementClass::One:
      return true;
    case ComplementClass::Yager:
      if (np != 1) return fail(sink, kYagerCount);
      if (p[0] <= 0.0) return fail(sink, kYagerValue);
      return true;
    case ComplementClass::Sugeno:
      if (np != 1) return fail(sink, kSugenoCount);
      if (p[0] <= -1.0) return fail(sink, kSugenoValue);
      return true;
  }
  return false;
}

}  // namespace

bool complement_by_name(const char *name, const double *x, std::int64_t m, std::int64_t n,
                        const double *p, std::int64_t np, double *y, ErrorSink &sink) {
  const auto selected = select_by_name<ComplementClass>(name, kComplementNames);
  if (!selected) return fail(sink, kUnknownClass);
  if (!parameter_accepted(*selected, p, np, sink)) return false;

  // Element by element in storage order; x[k] is read only before y[k] is
  // written, which makes y == x safe.
  const std::int64_t count = (m > 0 && n > 0) ? m * n : 0;
  // A zero or negative dimension makes count 0, so nothing is read or written, though the class
  // and its parameter have already been checked.
  switch (*selected) {
    case ComplementClass::One:
      for (std::int64_t k = 0; k < count; ++k) y[k] = 1.0 - x[k];
      return true;
    case ComplementClass::Yager: {
      const double w = p[0];
      // The parameter check ruled out w = 0, so this division is defined. With w = 2 and x = 0.6
      // the loop gives 0.36, then 0.64, then 0.8.
      const double inverse_w = 1.0 / w;
      for (std::int64_t k = 0; k < count; ++k) {
        const double t = std::pow(x[k], w);
        y[k] = std::pow(1.0 - t, inverse_w);
      }
      return true;
    }
    case ComplementClass::Sugeno: {
      const double lambda = p[0];
      for (std::int64_t k = 0; k < count; ++k) {
        const double g = lambda * x[k] + 1.0;
        // For grades in [0, 1] and lambda above -1 the denominator stays positive, so a zero needs
        // an input outside that range, such as x = -1 with lambda = 1. Elements before k are
        // already written when the fold stops here; with y == x those inputs are gone.
        if (g == 0.0) return fail(sink, kSugenoPole);
        y[k] = (1.0 - x[k]) / g;
      }
      return true;
    }
  }
  return false;
}

bool complement_by_code(int code, const double *x, std::int64_t m, std::int64_t n,
                        const double *p, double *y, ErrorSink &sink) {
  const auto *entry = entry_for_code(code, kComplementNames);
  if (entry == nullptr) return fail(sink, kUnknownClass);
  // The count comes from the class and not from the caller, so p must point to one value whenever
  // the class takes a parameter.
  const std::int64_t np = takes_parameter(entry->value) ? 1 : 0;
  // The name is passed on as a C string, so the table's names must be null-terminated.
  return complement_by_name(entry->name.data(), x, m, n, p, np, y, sink);
}

}  // namespace ovrin::operators
