/*
 * Replaces a trapezoid's vertical sides by sloping ones whose feet lie outside the bounds, so that
 * the grades between the bounds stay the same.
 */
#include "formats/shoulder_trapezoid.h"

#include <algorithm>
#include <cmath>

namespace ovrin::formats {

std::optional<std::array<double, 4>> shoulder_trapezoid(std::array<double, 4> p, double lo,
                                                        double hi) {
  auto [a, b, c, d] = p;
  if (!(a <= b && b <= c && c <= d)) return std::nullopt;  // NaN fails too
  if (!std::isfinite(b) || !std::isfinite(c)) {
    // An infinite corner is a plateau reaching past that bound.
    if (b == -INFINITY) b = a = -INFINITY;
    if (c == INFINITY) c = d = INFINITY;
  }
  const bool left_vertical = a == b;
  const bool right_vertical = c == d;
  if (!left_vertical && !right_vertical) return p;
  if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi)) return std::nullopt;
  // [0 0 2 4] on [0, 10] has a step of 10 and becomes [-10 0 2 4].
  const double step = std::max(1.0, hi - lo);
  if (left_vertical) {
    if (!(b <= lo)) return std::nullopt;
    // A plateau ending below lo keeps its corner at c, so that b <= c holds.
    b = std::min(lo, c);
    a = b - step;
  }
  if (right_vertical) {
    if (!(c >= hi)) return std::nullopt;
    c = std::max(hi, b);
    d = c + step;
  }
  // At large magnitudes the step can be lost to rounding, leaving a == b.
  if (!(a < b && b <= c && c < d)) return std::nullopt;
  return std::array<double, 4>{a, b, c, d};
}

}  // namespace ovrin::formats
