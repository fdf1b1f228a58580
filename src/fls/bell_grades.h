// Generalised bell grades 1 / (1 + |(x - a) / b|^2) on many points, with
// gbellmf's bits (which calls the C library's pow on every point) without
// pow on most of them.
//
// Each point's t = |(x - a) / b| is computed by gbellmf's own operations,
// and its square exactly, as the rounded product t * t plus the rest (a
// split product). Where the rest is within 0.45 of the gap to the double
// below the product, the product is the correctly rounded square and so
// what any pow accurate to 0.54 ulp returns (the C library's is within
// 0.52). Points that are not that clear (about one in ten), and t outside
// [2^-480, 2^480] (where the rest may be lost or the product overflow) or
// NaN, go to the C library's pow itself.
#ifndef OVRIN_FLS_BELL_GRADES_H
#define OVRIN_FLS_BELL_GRADES_H

#include <cstdint>

namespace ovrin::fls {

// y(k) = 1 / (1 + pow(|(x(k) - a) / b|, c)) for k in [0, n), where c == 2
// and b != 0 are the caller's checks. c is the term's own exponent, handed
// to pow as gbellmf does: a constant 2 there would let the compiler put a
// product in pow's place.
void square_bell_grades(const double *x, std::int64_t n, double a, double b, double c,
                        double *y);

}  // namespace ovrin::fls

#endif
