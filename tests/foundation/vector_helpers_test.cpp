/*
 * Checks the small integer and vector routines through their by-address calling form, against
 * values worked out by hand or by the same formula in the test. The comparisons are exact, so a
 * change that alters only the last bit of a result can fail here. Each test builds its own input,
 * and the one that changes the rounding mode sets it back to nearest.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "ovrin.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Isgn, SignOfAnInteger) {
  // INT_MIN has no positive counterpart in int, so a sign obtained by negating the value would
  // overflow there.
  for (auto [k, s] : {std::pair{7, 1}, {0, 0}, {-3, -1}, {INT_MIN, -1}, {INT_MAX, 1}})
    EXPECT_EQ(isgn_(&k), s) << k;
}

TEST(Uinival, FillsExactlyNElements) {
  // The fourth element is a guard: with n = 3 its -7 must survive the fill.
  std::vector<double> x(4, -7.0);
  const int n = 3;
  const double v = 2.5;
  uinival_(x.data(), &n, &v);
  EXPECT_EQ(x, (std::vector<double>{2.5, 2.5, 2.5, -7.0}));
}

TEST(Getmw, CopiesColumnPPlusQPlusTwo) {
  std::vector<double> r(15);
  // Stored column by column with m = 3 rows, column 5 = p + q + 2 starts after 4 * 3 = 12 elements
  // and holds 13, 14, 15.
  for (int i = 0; i < 15; ++i) r[static_cast<std::size_t>(i)] = i + 1;
  std::vector<double> w(3);
  const int m = 3, p = 2, q = 1;
  getmw_(r.data(), &m, &p, &q, w.data());
  EXPECT_EQ(w, (std::vector<double>{13, 14, 15}));
}

TEST(Dicopy, TruncatesTowardZeroWhateverTheRoundingMode) {
  // The last two values lie outside the int range as doubles but fit once the fraction is dropped:
  // 2147483647.9 gives INT_MAX and -2147483648.9 gives INT_MIN.
  const std::vector<double> x{1.5, -1.5, 0.75, -0.75, 2.9, -2.9, 2147483647.9, -2147483648.9};
  const std::vector<int> expected{1, -1, 0, 0, 2, -2, INT_MAX, INT_MIN};
  for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    std::vector<int> k(x.size());
    const int n = static_cast<int>(x.size());
    dicopy_(x.data(), k.data(), &n);
    // The mode is process state that later arithmetic would inherit, so it goes back to nearest
    // before anything is compared or printed.
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(k, expected) << "rounding mode " << mode;
  }
}

TEST(Dicopy, NaNAndOutOfRangeGiveTheSentinel) {
  // 2147483648.0 and -2147483649.0 are the first whole numbers beyond either end of int.
  const std::vector<double> x{kNaN, kInf, -kInf, 2147483648.0, -2147483649.0, 1e300};
  std::vector<int> k(x.size(), 5);
  const int n = static_cast<int>(x.size());
  dicopy_(x.data(), k.data(), &n);
  for (int v : k) EXPECT_EQ(v, INT_MIN);
}

TEST(Idcopy, ConvertsExactly) {
  const std::vector<int> k{INT_MIN, -1, 0, INT_MAX};
  std::vector<double> x(4);
  const int n = 4;
  idcopy_(k.data(), x.data(), &n);
  EXPECT_EQ(x, (std::vector<double>{-2147483648.0, -1.0, 0.0, 2147483647.0}));
}

TEST(Dolinspa, EvenPointsFromAToB) {
  std::vector<double> x(5);
  const double a = 0, b = 1;
  const int n = 5;
  dolinspa_(&a, &b, &n, x.data());
  EXPECT_EQ(x, (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
}

TEST(Dolinspa, OnePointIsTheLowerBound) {
  // NaN compares unequal to everything, so the check fails if nothing is stored. With n = 1 the
  // step formula would divide by n - 1 = 0.
  double x = kNaN;
  const double a = 3, b = 7;
  const int n = 1;
  dolinspa_(&a, &b, &n, &x);
  EXPECT_EQ(x, 3.0);
}

TEST(Dolinspa, LastPointIsComputedNotReplacedByB) {
  std::vector<double> x(3);
  const double a = 0.1, b = 0.7;
  const int n = 3;
  dolinspa_(&a, &b, &n, x.data());
  // Rounding may leave a + 2 * step a bit away from 0.7, so the expected value is the formula and
  // not b.
  const double step = (b - a) / 2;
  EXPECT_EQ(x[2], a + 2 * step);
}

// Every point is a + k step, step = (b - a) / (n - 1), in every position of
// the vector loop and its tail: the bits stored results depend on.
TEST(Dolinspa, EveryPointIsAPlusKSteps) {
  for (const int n : {2, 3, 4, 5, 6, 7, 101, 1001}) {
    std::vector<double> x(static_cast<std::size_t>(n));
    const double a = -0.7, b = 1.3;
    dolinspa_(&a, &b, &n, x.data());
    const double step = (b - a) / (n - 1);
    for (int k = 0; k < n; ++k)
      EXPECT_EQ(x[static_cast<std::size_t>(k)], a + k * step) << n << " " << k;
  }
}

TEST(VectorHelpers, CountsOfZeroOrLessWriteNothing) {
  for (int n : {0, -1}) {
    std::vector<double> x(2, 9.0);
    std::vector<int> k(2, 9);
    const double v = 1, a = 0, b = 1;
    const int p = 0, q = 0;
    uinival_(x.data(), &n, &v);
    dicopy_(x.data(), k.data(), &n);
    idcopy_(k.data(), x.data(), &n);
    dolinspa_(&a, &b, &n, x.data());
    getmw_(x.data(), &n, &p, &q, x.data());
    EXPECT_EQ(x, (std::vector<double>{9, 9}));
    EXPECT_EQ(k, (std::vector<int>{9, 9}));
  }
}

}  // namespace
