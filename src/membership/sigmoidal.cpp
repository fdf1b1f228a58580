// Sigmoidal shapes: one sigmoid, and the product or the absolute difference
// of two. None of them validates its parameters.
#include <cmath>

#include "membership/point_grid.h"
#include "membership/shapes.h"

namespace ovrin::membership {
namespace {

// 1 / (1 + exp(-slope (x - crossover)))
double sigmoid(double x, double slope, double crossover) {
  return 1.0 / (1.0 + std::exp(-slope * (x - crossover)));
}

}  // namespace

bool sigmf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
           ErrorSink &) {
  const double a = p[0], b = p[1];
  grade_each_point(x, m, n, y, [=](double v) { return sigmoid(v, a, b); });
  return true;
}

bool psigmf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
            ErrorSink &) {
  const double a = p[0], b = p[1], c = p[2], d = p[3];
  grade_each_point(x, m, n, y,
                   [=](double v) { return sigmoid(v, a, b) * sigmoid(v, c, d); });
  return true;
}

bool dsigmf(const double *x, std::int64_t m, std::int64_t n, const double *p, double *y,
            ErrorSink &) {
  const double a = p[0], b = p[1], c = p[2], d = p[3];
  grade_each_point(x, m, n, y,
                   [=](double v) { return std::fabs(sigmoid(v, a, b) - sigmoid(v, c, d)); });
  return true;
}

}  // namespace ovrin::membership
