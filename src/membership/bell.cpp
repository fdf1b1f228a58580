// The generalised bell, 1 / (1 + |(x - a) / b|^c).
//
// The exponent is c itself (not 2c). A zero exponent gives 0.5 and a negative
// one gives 0 everywhere, whatever the point.
#include <cmath>

#include "membership/point_grid.h"
#include "membership/shapes.h"

namespace ovrin::membership {

bool gbellmf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
             ErrorSink &sink) {
  const double a = p[0], b = p[1], c = p[2];
  if (b == 0) {
    sink.coded(kGbellmfError);
    return false;
  }
  grade_each_point(x, m, n, y, [=](double v) {
    if (c == 0) return 0.5;
    if (c < 0) return 0.0;
    return 1.0 / (1.0 + std::pow(std::fabs((v - a) / b), c));
  });
  return true;
}

}  // namespace ovrin::membership
