// Quadratic-spline shapes: the S curve (smf), the Z curve (zmf) and their
// product (pimf).
//
// With a >= b a curve degenerates into a step at the midpoint (a + b) / 2.
// The form is chosen once per call; a NaN parameter selects the smooth form.
#include "membership/point_grid.h"
#include "membership/shapes.h"

namespace ovrin::membership {
namespace {

struct SplineEnds {
  double a;
  double b;
  double mid;
  bool step;
};

SplineEnds spline_ends(double a, double b) { return {a, b, (a + b) * 0.5, a >= b}; }

double s_curve(double x, const SplineEnds &e) {
  if (e.step) return x >= e.mid ? 1.0 : 0.0;
  if (x <= e.a) return 0.0;
  if (x <= e.mid) {
    const double t = (x - e.a) / (e.b - e.a);
    return 2.0 * (t * t);
  }
  if (x <= e.b) {
    const double t = (e.b - x) / (e.b - e.a);
    return 1.0 - 2.0 * (t * t);
  }
  return 1.0;
}

double z_curve(double x, const SplineEnds &e) {
  if (e.step) return x <= e.mid ? 1.0 : 0.0;
  if (x <= e.a) return 1.0;
  if (x <= e.mid) {
    const double t = (x - e.a) / (e.b - e.a);
    return 1.0 - 2.0 * (t * t);
  }
  if (x <= e.b) {
    const double t = (e.b - x) / (e.b - e.a);
    return 2.0 * (t * t);
  }
  return 0.0;
}

}  // namespace

bool smf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
         ErrorSink &) {
  const SplineEnds e = spline_ends(p[0], p[1]);
  grade_each_point(x, m, n, y, [&](double v) { return s_curve(v, e); });
  return true;
}

bool zmf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
         ErrorSink &) {
  const SplineEnds e = spline_ends(p[0], p[1]);
  grade_each_point(x, m, n, y, [&](double v) { return z_curve(v, e); });
  return true;
}

// Each factor follows its own rules, step form included; nothing relates the
// rising pair to the falling one.
bool pimf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
          ErrorSink &) {
  const SplineEnds rise = spline_ends(p[0], p[1]);
  const SplineEnds fall = spline_ends(p[2], p[3]);
  grade_each_point(x, m, n, y, [&](double v) { return s_curve(v, rise) * z_curve(v, fall); });
  return true;
}

}  // namespace ovrin::membership
