// Piecewise-linear shapes: the triangle and the trapezoid.
//
// The rows of each grade are tested in order with plain comparisons, so a NaN
// point fails them all and takes the last one.
#include "membership/point_grid.h"
#include "membership/shapes.h"

namespace ovrin::membership {

bool trimf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
           ErrorSink &sink) {
  const double a = p[0], b = p[1], c = p[2];
  // Written as differences, as the check has always been; NaN passes.
  if (b - a <= 0 || c - b <= 0) {
    sink.coded(kTrimfError);
    return false;
  }
  grade_each_point(x, m, n, y, [=](double v) {
    if (v <= a) return 0.0;
    if (v >= c) return 0.0;
    if (v < b) return (v - a) / (b - a);
    if (v == b) return 1.0;
    return (c - v) / (c - b);
  });
  return true;
}

bool trapmf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
            ErrorSink &sink) {
  const double a = p[0], b = p[1], c = p[2], d = p[3];
  // Equal shoulders (b = c) are a triangle and pass.
  if (b - a <= 0 || d - c <= 0 || b > c) {
    sink.coded(kTrapmfError);
    return false;
  }
  grade_each_point(x, m, n, y, [=](double v) {
    if (v <= a) return 0.0;
    if (v >= d) return 0.0;
    if (v < b) return (v - a) / (b - a);
    if (v <= c) return 1.0;
    return (d - v) / (d - c);
  });
  return true;
}

}  // namespace ovrin::membership
