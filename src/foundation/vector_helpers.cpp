/*
 * Simple loops over caller-owned arrays, with C entry points that take their arguments by address.
 * Array lengths pass through count to become spans, and the ovrin functions do the work without
 * allocating or keeping state. Only getmw_ does its own index arithmetic, then calls the BLAS
 * copy.
 */
#include "foundation/vector_helpers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/blas.h"
#include "ovrin.h"

namespace ovrin {

void fill(std::span<double> x, double v) { std::fill(x.begin(), x.end(), v); }

int sign_of(int k) { return k > 0 ? 1 : (k < 0 ? -1 : 0); }

// Both bounds are exclusive because the fraction is dropped: -2147483648.9 still truncates to
// -2147483648, which fits.
std::int32_t truncate_to_int32(double v) {
  // The comparisons are false for NaN, which falls to the sentinel.
  if (v > -2147483649.0 && v < 2147483648.0) return static_cast<std::int32_t>(v);
  return INT32_MIN;
}

void truncate_all(std::span<const double> x, std::span<std::int32_t> k) {
  for (std::size_t i = 0; i < x.size(); ++i) k[i] = truncate_to_int32(x[i]);
}

void widen_all(std::span<const std::int32_t> k, std::span<double> x) {
  for (std::size_t i = 0; i < k.size(); ++i) x[i] = static_cast<double>(k[i]);
}

void even_spacing(double a, double b, std::span<double> x) {
  const std::size_t n = x.size();
  if (n == 0) return;
  if (n == 1) {
    x[0] = a;
    return;
  }
  // n is at least 2 here, so the divisor is never zero. For a = 0, b = 1, n = 5 the step is 0.25:
  // the block loop writes 0 to 0.75 and the tail writes 1.
  const double step = (b - a) / static_cast<double>(n - 1);
  // a + i step with i a double: two points per vector, the index counted
  // in doubles (exact below 2^53) in two independent vectors.
  using Pair = double __attribute__((vector_size(16)));
  Pair i0 = {0.0, 1.0}, i1 = {2.0, 3.0};
  const Pair four = {4.0, 4.0};
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const Pair x0 = a + i0 * step, x1 = a + i1 * step;
    // memcpy stores the pair without requiring x to be 16-byte aligned.
    std::memcpy(&x[i], &x0, sizeof x0);
    std::memcpy(&x[i + 2], &x1, sizeof x1);
    i0 += four;
    i1 += four;
  }
  for (; i < n; ++i) x[i] = a + static_cast<double>(static_cast<std::int64_t>(i)) * step;
}

}  // namespace ovrin

namespace {
// A negative int cast straight to size_t would become a huge length; here it gives an empty span.
std::size_t count(const int *n) { return *n > 0 ? static_cast<std::size_t>(*n) : 0; }
}  // namespace

extern "C" {

void uinival_(double *x, const int *n, const double *v) {
  ovrin::fill({x, count(n)}, *v);
}

int isgn_(const int *k) { return ovrin::sign_of(*k); }

void getmw_(const double *r, const int *m, const int *p, const int *q, double *w) {
  if (*m <= 0) return;
  // Skips p + q + 1 blocks of m values: m = 3, p = 2, q = 1 gives 12. Widening first keeps the
  // arithmetic in 64 bits.
  const std::int64_t offset =
      static_cast<std::int64_t>(*m) * (static_cast<std::int64_t>(*p) + *q + 1);
  ovrin::blas::copy(*m, r + offset, w);
}

void dicopy_(const double *x, int *k, const int *n) {
  ovrin::truncate_all({x, count(n)}, {k, count(n)});
}

void idcopy_(const int *k, double *x, const int *n) {
  ovrin::widen_all({k, count(n)}, {x, count(n)});
}

void dolinspa_(const double *a, const double *b, const int *n, double *x) {
  ovrin::even_spacing(*a, *b, {x, count(n)});
}

}
