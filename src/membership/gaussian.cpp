// Gaussian shapes. The denominators are b^2 (and d^2), with no factor 2:
// stored systems and peers rely on that width convention.
#include <cmath>

#include "membership/point_grid.h"
#include "membership/shapes.h"

namespace ovrin::membership {

bool gaussmf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
             ErrorSink &sink) {
  const double a = p[0], b = p[1];
  if (b == 0) {
    sink.coded(kGaussmfError);
    return false;
  }
  const double b2 = b * b;  // once per call; a negative width acts as its magnitude
  grade_each_point(x, m, n, y, [=](double v) {
    const double d = v - a;
    return std::exp(-(d * d) / b2);
  });
  return true;
}

bool gauss2mf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
              ErrorSink &sink) {
  const double a = p[0], b = p[1], c = p[2], d = p[3];
  if (b == 0 || d == 0) {
    sink.coded(kGauss2mfError);
    return false;
  }
  const double b2 = b * b;
  const double d2 = d * d;
  // Each flank acts only on its own side of its centre; between the centres
  // (when a <= c) the grade is 1, and a NaN point is 1 as well.
  grade_each_point(x, m, n, y, [=](double v) {
    double left = 1.0;
    if (v <= a) {
      const double t = v - a;
      left = std::exp(-(t * t) / b2);
    }
    double right = 1.0;
    if (v >= c) {
      const double t = v - c;
      right = std::exp(-(t * t) / d2);
    }
    return left * right;
  });
  return true;
}

}  // namespace ovrin::membership
