// The bell grades with exponent 2 against gbellmf itself, bit for bit:
// squares whose rest lies near half a gap (where the product may not be
// what pow returns and the point goes to pow), squares across powers of
// two, the ends of the range where the split product is exact (and past
// them), infinities, NaN, zeros, and random points of every scale, with
// blocks and tails of every length.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "fls/bell_grades.h"
#include "foundation/error_sink.h"
#include "membership/shapes.h"

namespace ovrin::fls {
namespace {

// Mismatches against gbellmf [a, b, 2], each reported.
int mismatches(const std::vector<double> &x, double a, double b) {
  struct Discard final : ErrorSink {
    void coded(int) override {}
    void direct(std::string_view) override {}
  } sink;
  const double p[] = {a, b, 2.0};
  std::vector<double> expected(x.size()), got(x.size());
  EXPECT_TRUE(membership::gbellmf(x.data(), std::ssize(x), 1, p, expected.data(), sink));
  square_bell_grades(x.data(), std::ssize(x), a, b, p[2], got.data());
  int wrong = 0;
  for (std::size_t k = 0; k < x.size(); ++k)
    if (std::bit_cast<std::uint64_t>(got[k]) != std::bit_cast<std::uint64_t>(expected[k])) {
      ADD_FAILURE() << "x " << x[k] << " a " << a << " b " << b << ": " << got[k]
                    << " instead of " << expected[k];
      ++wrong;
    }
  return wrong;
}

// The rest of t * t, in gaps to the double below the product, from the
// fused product (independent of the split in the code under test).
double rest_in_gaps(double t) {
  const double square = t * t;
  const double rest = std::fma(t, t, -square);
  return std::fabs(rest) / (square - std::nextafter(square, 0.0));
}

TEST(SquareBellGrades, HardPointsGiveGbellmfsBits) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const double tiny = std::numeric_limits<double>::denorm_min();
  // t = x itself (a = 0, b = 1): around each end of the range, powers of
  // two and their neighbours, zeros, infinities, NaN, and squares that
  // overflow or underflow.
  std::vector<double> x = {0.0, -0.0, inf, -inf, nan, tiny, -tiny, 1e-300, 1e300, 1e160,
                           1e-160, 1.0, -1.0, 2.0, 0.5, std::sqrt(2.0), -std::sqrt(0.5),
                           std::nextafter(1.0, 0.0), std::nextafter(1.0, 2.0)};
  for (const double end : {0x1p-480, 0x1p480})
    for (const double v : {std::nextafter(end, 0.0), end, std::nextafter(end, inf)})
      x.push_back(v), x.push_back(-v);
  EXPECT_EQ(mismatches(x, 0.0, 1.0), 0);

  // Squares whose rest is close to half a gap, where pow may differ from the
  // product (it does, on some) and the path must give way.
  std::mt19937_64 rng(2512);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0), exponent(-60.0, 60.0);
  std::vector<double> near_half;
  while (near_half.size() < 3000) {
    const double t = mantissa(rng) * std::exp2(std::round(exponent(rng)));
    const double r = rest_in_gaps(t);
    if (r > 0.43) near_half.push_back(near_half.size() % 2 ? t : -t);
  }
  EXPECT_EQ(mismatches(near_half, 0.0, 1.0), 0);
}

TEST(SquareBellGrades, RandomPointsOfEveryScaleGiveGbellmfsBits) {
  std::mt19937_64 rng(1225);
  std::uniform_real_distribution<double> unit(-1.0, 1.0), scale(-6.0, 6.0);
  std::uniform_int_distribution<int> length(1, 300);  // blocks of 64 and every tail
  int wrong = 0;
  for (int round = 0; round < 300 && wrong == 0; ++round) {
    const double b = (round % 2 ? -1 : 1) * std::pow(10.0, scale(rng)), a = unit(rng) * 10.0;
    std::vector<double> x(static_cast<std::size_t>(length(rng)));
    for (double &v : x) v = a + 20.0 * std::abs(b) * unit(rng);
    wrong += mismatches(x, a, b);
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace ovrin::fls
