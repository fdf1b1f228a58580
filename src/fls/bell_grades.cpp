#include "fls/bell_grades.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace ovrin::fls {
namespace {

constexpr double kSplit = 134217729.0;  // 2^27 + 1: splits a double into two 26-bit halves
constexpr double kSmallest = 0x1p-480, kLargest = 0x1p480;
// The largest rest, in gaps to the next double below the product, that is
// taken as clear.
constexpr double kClear = 0.45;

// gbellmf's base of the power.
double base(double x, double a, double b) { return std::fabs((x - a) / b); }

// The square of t, when t * t is clearly its correctly rounded value; 0
// otherwise (t is never 0 in range, so 0 marks a point for pow).
double clear_square(double t) {
  const double square = t * t;
  const double s = kSplit * t;
  const double high = s - (s - t), low = t - high;
  // t^2 - square, exact for t in range (the halves' products are exact).
  const double rest = ((high * high - square) + 2.0 * high * low) + low * low;
  // The gap to the double below, the smaller of the two neighbouring gaps.
  const double gap = square - std::bit_cast<double>(std::bit_cast<std::int64_t>(square) - 1);
  const bool in_range = t >= kSmallest && t <= kLargest;  // false for NaN
  return in_range && std::fabs(rest) <= kClear * gap ? square : 0.0;
}

}  // namespace

void square_bell_grades(const double *x, std::int64_t n, double a, double b, double c,
                        double *y) {
  constexpr std::int64_t kBlock = 64;
  for (std::int64_t from = 0; from < n; from += kBlock) {
    const std::int64_t to = std::min(n, from + kBlock);
    double square[kBlock];
    for (std::int64_t k = from; k < to; ++k) square[k - from] = clear_square(base(x[k], a, b));
    // The points left to pow, listed without a branch per point (which
    // would be mispredicted at every such point).
    std::int64_t unclear[kBlock];
    std::int64_t count = 0;
    for (std::int64_t k = from; k < to; ++k) {
      unclear[count] = k;
      count += square[k - from] == 0.0 ? 1 : 0;
    }
    for (std::int64_t k = from; k < to; ++k) y[k] = 1.0 / (1.0 + square[k - from]);
    for (std::int64_t i = 0; i < count; ++i) {
      const std::int64_t k = unclear[i];
      y[k] = 1.0 / (1.0 + std::pow(base(x[k], a, b), c));
    }
  }
}

}  // namespace ovrin::fls
