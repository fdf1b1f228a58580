// Consequent grades on many points for the per-sample engine, several
// points per vector, with the bits of the membership routines: Gaussian
// grades exp(-(x - c)^2 / b^2) with gaussmf's (which calls the C library's
// exp on every point) in about half its time, and the sides of triangles
// and trapezoids.
//
// The argument is computed by gaussmf's own operations. Its exponential is
// then computed to within 0.006 of the gap between doubles there, several
// points per vector, from a table of 2^(j/256) in two parts and a short
// polynomial; wherever that value lies within 0.482 gap of a double that is
// not a power of two, that double is the correctly rounded exponential and
// so what any exp accurate to 0.512 ulp returns (the C library's is within
// about 0.51). Points that are not that clear (about one in thirty), and
// arguments outside [-707, 707] or NaN, go to the C library's exp itself.
#ifndef OVRIN_FLS_ENGINE_PER_SAMPLE_GRADES_H
#define OVRIN_FLS_ENGINE_PER_SAMPLE_GRADES_H

#include <cstdint>

namespace ovrin::fls {

// y(k) = exp(-(d * d) / (b * b)), d = x(k) - c, for k in [0, n); b != 0 is
// the caller's check.
void gaussian_grades(const double *x, std::int64_t n, double c, double b, double *y);

// A side of a triangle or trapezoid, by trimf's and trapmf's operations:
// y(k) = (x(k) - base) / width on a rising side, (base - x(k)) / width on a
// falling one, with width the difference of its corners (b - a, d - c).
void side_grades(const double *x, std::int64_t n, double base, double width, bool rising,
                 double *y);

// The vector code for each instruction set, and whether this processor has
// it: the above take the widest; tests take each.
enum class VectorSet { Baseline, Avx2, Avx512 };
bool available(VectorSet set);
void gaussian_grades(VectorSet set, const double *x, std::int64_t n, double c, double b,
                     double *y);
void side_grades(VectorSet set, const double *x, std::int64_t n, double base, double width,
                 bool rising, double *y);

}  // namespace ovrin::fls

#endif
