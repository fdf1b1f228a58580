/*
 * Fills y with a constant term, to which linear_output then adds one scaled input column at a
 * time.
 */
#include "membership/sugeno_outputs.h"

#include <span>

#include "foundation/blas.h"
#include "foundation/vector_helpers.h"

namespace ovrin::membership {
namespace {

// Stops a negative count from becoming a huge unsigned span length.
std::size_t element_count(std::int64_t m) { return m > 0 ? static_cast<std::size_t>(m) : 0; }

}  // namespace

bool constant_output(const double *, std::int64_t m, std::int64_t, const double *p, double *y,
                     ErrorSink &) {
  fill(std::span<double>(y, element_count(m)), p[0]);
  return true;
}

bool linear_output(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
                   ErrorSink &) {
  // With a negative input count the constant term would lie before p.
  if (n < 0) return true;
  // The constant term goes in first because axpy adds to y. With p = [2, 0, 5], the row (3, 7)
  // gives 5 + 6 = 11.
  fill(std::span<double>(y, element_count(m)), p[n]);
  if (m <= 0) return true;
  for (std::int64_t i = 0; i < n; ++i)
    if (p[i] != 0) blas::axpy(m, p[i], x + i * m, y);
  return true;
}

}  // namespace ovrin::membership
