// The per-sample engine's vector grades, bit for bit: the sides of
// triangles and trapezoids against trimf and trapmf themselves, and the
// Gaussian grades against gaussmf's own formula with the C library's exp, on grids (points in every lane and in
// the tail), arguments past where the vector path gives way (underflow,
// infinities, NaN), arguments near 0 (grades just below 1, across the power
// of two there) and many random points of every scale, with every
// instruction set the processor has.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "fls/engine_per_sample_grades.h"
#include "foundation/error_sink.h"
#include "membership/shapes.h"

namespace ovrin::fls {
namespace {

double library(double x, double c, double b) {
  const double b2 = b * b, d = x - c;
  return std::exp(-(d * d) / b2);
}

int mismatches(VectorSet set, const std::vector<double> &x, double c, double b) {
  std::vector<double> y(x.size());
  gaussian_grades(set, x.data(), std::ssize(x), c, b, y.data());
  int wrong = 0;
  for (std::size_t k = 0; k < x.size(); ++k) {
    const double expected = library(x[k], c, b);
    if (std::bit_cast<std::uint64_t>(y[k]) != std::bit_cast<std::uint64_t>(expected)) {
      ADD_FAILURE() << "set " << static_cast<int>(set) << " x " << x[k] << " c " << c << " b "
                    << b << ": " << y[k] << " instead of " << expected;
      ++wrong;
    }
  }
  return wrong;
}

constexpr VectorSet kSets[] = {VectorSet::Baseline, VectorSet::Avx2, VectorSet::Avx512};

// Mismatches of every instruction set this processor has, each reported.
int mismatches(const std::vector<double> &x, double c, double b) {
  int wrong = 0;
  for (const VectorSet set : kSets)
    if (available(set)) wrong += mismatches(set, x, c, b);
  return wrong;
}

std::vector<double> grid(double lo, double hi, int n) {
  std::vector<double> x(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) x[static_cast<std::size_t>(k)] = lo + k * ((hi - lo) / (n - 1));
  return x;
}

// Points strictly inside each side (a tail after the vectors included),
// graded by the side and by the shape's routine.
TEST(PerSampleSides, GiveTheShapesBits) {
  struct Discard final : ErrorSink {
    void coded(int) override {}
    void direct(std::string_view) override {}
  } sink;
  const struct {
    std::vector<double> p;  // trimf [a, b, c] or trapmf [a, b, c, d]
    double lo, hi;          // points, inside one side
    bool rising;
  } cases[] = {
      {{0.0, 3.3, 7.1}, 0.001, 3.299, true},     {{0.0, 3.3, 7.1}, 3.301, 7.09, false},
      {{-1.0, -0.4, 0.0}, -0.999, -0.401, true}, {{-2, -1, -0.8, -0.4}, -0.79, -0.41, false},
      {{0.4, 0.8, 1.0, 2.0}, 0.41, 0.79, true},  {{1e-300, 3e-300, 4e-300}, 3.1e-300, 3.9e-300, false},
  };
  for (const auto &c : cases) {
    const std::vector<double> x = grid(c.lo, c.hi, 37);
    std::vector<double> expected(x.size()), got(x.size());
    const bool triangle = c.p.size() == 3;
    ASSERT_TRUE((triangle ? membership::trimf : membership::trapmf)(
        x.data(), std::ssize(x), 1, c.p.data(), expected.data(), sink));
    const double a = c.p[0], b = c.p[1], d = c.p.back(), before_d = c.p[c.p.size() - 2];
    for (const VectorSet set : kSets) {
      if (!available(set)) continue;
      side_grades(set, x.data(), std::ssize(x), c.rising ? a : d, c.rising ? b - a : d - before_d,
                  c.rising, got.data());
      for (std::size_t k = 0; k < x.size(); ++k)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got[k]), std::bit_cast<std::uint64_t>(expected[k]))
            << "set " << static_cast<int>(set) << " x " << x[k];
    }
  }
}

TEST(PerSampleGaussian, GridsGiveTheLibrarysBits) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double lo, hi;
    int n;
    double c, b;
  } cases[] = {
      {-1, 1, 1001, 0, 0.15},      // a narrow output term
      {0, 10, 101, 5, -2},         // a negative width acts as its magnitude
      {0, 10, 103, 3.7, 1.3},      // a tail of three points after the vectors
      {-1, 1, 1001, 0, 0.02},      // arguments far past where exp underflows
      {-1, 1, 1001, 0.3, 0.039},   // through -707 and the subnormal grades
      {-1, 1, 1001, 0, 1e7},       // grades a hair below 1
      {0.832554610, 0.832554612, 1001, 0, 1},  // across the power of two 1/2
      {2.039333980, 2.039333982, 1001, 0, 1},  // across 1/64, another table entry
      {-1e150, 1e150, 7, 0, 1e-3}, // squares that overflow to -inf
      {0, 1, 9, nan, 1},           // a NaN centre
  };
  for (const auto &g : cases) EXPECT_EQ(mismatches(grid(g.lo, g.hi, g.n), g.c, g.b), 0);
  EXPECT_EQ(mismatches({inf, -inf, nan, 0.0, -0.0, 1.0, 2.0, 3.0}, 0.0, 1.0), 0);
}

TEST(PerSampleGaussian, RandomPointsOfEveryScaleGiveTheLibrarysBits) {
  std::mt19937_64 rng(1224);
  std::uniform_real_distribution<double> unit(-1.0, 1.0), scale(-8.0, 3.0);
  std::vector<double> x(4096);
  int wrong = 0;
  for (int round = 0; round < 250 && wrong == 0; ++round) {
    const double b = std::pow(10.0, scale(rng)), c = unit(rng) * 10.0;
    const double spread = std::sqrt(800.0) * std::abs(b);  // arguments down to about -800
    for (double &v : x) v = c + spread * unit(rng);
    wrong += mismatches(x, c, b);
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace ovrin::fls
