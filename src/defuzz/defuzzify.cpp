#include "defuzz/defuzzify.h"

#include <string_view>

namespace ovrin::defuzz {
namespace {

constexpr std::string_view kUnknownMethod = "Unknow method.";
constexpr std::string_view kZeroArea = "Total area is cero.";

// Grade-weighted mean of the points; any non-zero total divides.
bool centroid(const double *x, std::int64_t n, const double *mu, double &result,
              ErrorSink &sink) {
  double weighted = 0.0;
  double total = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    weighted += x[i] * mu[i];
    total += mu[i];
  }
  if (total == 0.0) return fail(sink, kZeroArea);
  result = weighted / total;
  return true;
}

// First point where the running sum of grades reaches half the total; the
// last point when none does (negative or NaN grades).
bool bisector(const double *x, std::int64_t n, const double *mu, double &result,
              ErrorSink &sink) {
  double total = 0.0;
  for (std::int64_t i = 0; i < n; ++i) total += mu[i];
  if (total == 0.0) return fail(sink, kZeroArea);
  const double half = total * 0.5;
  double running = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    running += mu[i];
    if (running >= half) {
      result = x[i];
      return true;
    }
  }
  result = x[n - 1];
  return true;
}

// The maximum methods compare grades by exact equality and strict
// greater-than, so a NaN grade never becomes or joins the maximum.
void mean_of_maximum(const double *x, std::int64_t n, const double *mu, double &result) {
  double sum = x[0];
  double greatest = mu[0];
  double count = 1.0;
  for (std::int64_t i = 1; i < n; ++i) {
    if (mu[i] == greatest) {
      sum += x[i];
      count += 1.0;
    } else if (mu[i] > greatest) {
      sum = x[i];
      greatest = mu[i];
      count = 1.0;
    }
  }
  result = sum / count;
}

// Smallest (or largest) point among those of greatest grade.
template <class Prefer>
void extreme_of_maximum(const double *x, std::int64_t n, const double *mu, double &result,
                        Prefer prefer) {
  double chosen = x[0];
  double greatest = mu[0];
  for (std::int64_t i = 1; i < n; ++i) {
    if (mu[i] == greatest) {
      if (prefer(x[i], chosen)) chosen = x[i];
    } else if (mu[i] > greatest) {
      chosen = x[i];
      greatest = mu[i];
    }
  }
  result = chosen;
}

}  // namespace

bool defuzzify(Method method, const double *x, std::int64_t n, const double *mu,
               double &result, ErrorSink &sink) {
  if (!is_mamdani_method(method)) return fail(sink, kUnknownMethod);
  // Without a single point there is no area, and the maximum methods would
  // have no first point to start from.
  if (n <= 0) return fail(sink, kZeroArea);
  switch (method) {
    case Method::Centroid:
      return centroid(x, n, mu, result, sink);
    case Method::Bisector:
      return bisector(x, n, mu, result, sink);
    case Method::MeanOfMaximum:
      mean_of_maximum(x, n, mu, result);
      return true;
    case Method::SmallestOfMaximum:
      extreme_of_maximum(x, n, mu, result, [](double u, double v) { return u < v; });
      return true;
    case Method::LargestOfMaximum:
      extreme_of_maximum(x, n, mu, result, [](double u, double v) { return u > v; });
      return true;
    case Method::WeightedAverage:
    case Method::WeightedSum:
      break;
  }
  return fail(sink, kUnknownMethod);
}

bool defuzzify_by_name(const char *name, const double *x, std::int64_t n, const double *mu,
                       double &result, ErrorSink &sink) {
  const auto method = select_by_name<Method>(name, kMamdaniMethodNames);
  if (!method) return fail(sink, kUnknownMethod);
  return defuzzify(*method, x, n, mu, result, sink);
}

bool defuzzify_by_code(int code, const double *x, std::int64_t n, const double *mu,
                       double &result, ErrorSink &sink) {
  for (const auto &entry : kMamdaniMethodNames)
    if (static_cast<int>(entry.value) == code)
      return defuzzify_by_name(entry.name.data(), x, n, mu, result, sink);
  return fail(sink, kUnknownMethod);
}

}  // namespace ovrin::defuzz
