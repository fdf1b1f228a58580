// The eleven membership function shapes.
//
// Each grades the m x n column-major points x into y (same size; y may be x)
// from its own fixed number of parameters in p. A shape that validates its
// parameters does so before writing anything: on failure it raises its coded
// error through the sink, leaves y untouched and returns false. The others
// accept any parameters and always return true.
#ifndef OVRIN_MEMBERSHIP_SHAPES_H
#define OVRIN_MEMBERSHIP_SHAPES_H

#include <cstdint>

#include "foundation/error_sink.h"

namespace ovrin::membership {

// The signature shared by the shapes and the Takagi-Sugeno output functions,
// so that one table can dispatch to all thirteen.
using MembershipRoutine = bool (*)(const double *x, std::int64_t m, std::int64_t n,
                                   const double *p, double *y, ErrorSink &sink);

// Coded errors of the validating shapes.
inline constexpr int kTrimfError = 1000;
inline constexpr int kTrapmfError = 1010;
inline constexpr int kGaussmfError = 1020;
inline constexpr int kGauss2mfError = 1030;
inline constexpr int kGbellmfError = 1040;

// [a, b, c], a < b < c: rises from a to the peak b, falls to c.
bool trimf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
           ErrorSink &sink);
// [a, b, c, d], a < b <= c < d: rises from a to b, flat to c, falls to d.
bool trapmf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
            ErrorSink &sink);
// [a, b], b != 0: exp(-(x - a)^2 / b^2), no factor 2 in the denominator.
bool gaussmf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
             ErrorSink &sink);
// [a, b, c, d], b, d != 0: left Gaussian flank (a, b) below a, right flank
// (c, d) above c, their product.
bool gauss2mf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
              ErrorSink &sink);
// [a, b]: 1 / (1 + exp(-a (x - b))).
bool sigmf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
           ErrorSink &sink);
// [a, b, c, d]: product of the sigmoids (a, b) and (c, d).
bool psigmf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
            ErrorSink &sink);
// [a, b, c, d]: |difference| of the sigmoids (a, b) and (c, d).
bool dsigmf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
            ErrorSink &sink);
// [a, b, c], b != 0: 1 / (1 + |(x - a) / b|^c); 0.5 when c = 0, 0 when c < 0.
bool gbellmf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
             ErrorSink &sink);
// [a, b, c, d]: smf(x; a, b) * zmf(x; c, d).
bool pimf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
          ErrorSink &sink);
// [a, b]: S-shaped spline rising from a to b; a step at (a + b) / 2 when a >= b.
bool smf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
         ErrorSink &sink);
// [a, b]: Z-shaped spline falling from a to b; a step at (a + b) / 2 when a >= b.
bool zmf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
         ErrorSink &sink);

}  // namespace ovrin::membership

#endif
