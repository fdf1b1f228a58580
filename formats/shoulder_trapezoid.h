// Trapezoids with a vertical side, the shoulders that FLL and FCL files
// write (a = b, c = d, or an infinite foot), as one of our trapmf terms,
// whose sides always slope (a < b <= c < d).
//
// A vertical left side at b <= lo (the variable's lower bound) grades 1
// from b on, which trapmf [b' - s, b', c, d] with b' = min(lo, c) does
// on the whole range; likewise on the right at c >= hi. Outside the range
// the two differ: ours slopes down over a step s = max(1, hi - lo) where
// the shoulder stays 1 (or drops to 0). A vertical side inside the range
// has no counterpart.
#ifndef OVRIN_FORMATS_SHOULDER_TRAPEZOID_H
#define OVRIN_FORMATS_SHOULDER_TRAPEZOID_H

#include <array>
#include <optional>

namespace ovrin::formats {

// The trapmf parameters that equal the trapezoid [a b c d] on [lo, hi];
// nothing when it has a vertical side inside the range, when a side it
// needs to move lies beyond an infinite bound, or when a <= b <= c <= d
// does not hold.
std::optional<std::array<double, 4>> shoulder_trapezoid(std::array<double, 4> p, double lo,
                                                        double hi);

}  // namespace ovrin::formats

#endif
