#include <gtest/gtest.h>

#include <vector>

#include "membership_test_support.h"
#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

// Runs an output function over m samples of n inputs into a y of m + 1
// values, the last one a guard that must stay untouched.
std::vector<double> evaluate(decltype(&linear_) routine, const std::vector<double> &x, int m,
                             int n, const std::vector<double> &p) {
  std::vector<double> y(static_cast<std::size_t>(m > 0 ? m : 0) + 1, -7);
  int ierr = -1;
  routine(x.data(), &m, &n, p.data(), y.data(), &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(y.back(), -7) << "wrote past m values";
  y.pop_back();
  return y;
}

TEST(Constant, OneValuePerSampleWhateverTheInputs) {
  const std::vector<double> x(6, kNaN);  // 3 samples x 2 inputs, never read
  EXPECT_EQ(evaluate(constant_, x, 3, 2, {5}), (std::vector<double>{5, 5, 5}));
  EXPECT_EQ(evaluate(constant_, {}, 0, 0, {5}), std::vector<double>{});
  EXPECT_TRUE(raised_nothing());
}

TEST(Linear, AffineFunctionOfEachSampleRow) {
  // Samples [1, 2] and [3, 4], column-major.
  EXPECT_EQ(evaluate(linear_, {1, 3, 2, 4}, 2, 2, {10, 100, 1}),
            (std::vector<double>{211, 431}));
}

TEST(Linear, ZeroCoefficientColumnIsNeverRead) {
  EXPECT_EQ(evaluate(linear_, {kNaN, kInf, 2, 4}, 2, 2, {0, 1, 0}), (std::vector<double>{2, 4}));
}

TEST(Linear, NaNCoefficientIsApplied) {
  const auto y = evaluate(linear_, {1, 3, 2, 4}, 2, 2, {kNaN, 1, 0});
  EXPECT_TRUE(std::isnan(y[0]) && std::isnan(y[1]));
}

TEST(Linear, ConstantTermComesFirstThenInputsInOrder) {
  // (1e16 + 1) + 1 rounds back to 1e16 at each step; any other order gives 1e16 + 2.
  EXPECT_EQ(evaluate(linear_, {1, 1}, 1, 2, {1, 1, 1e16}), std::vector<double>{1e16});
}

TEST(Linear, WithoutInputsIsTheConstantTerm) {
  EXPECT_EQ(evaluate(linear_, {}, 3, 0, {4}), (std::vector<double>{4, 4, 4}));
  EXPECT_EQ(evaluate(linear_, {}, 0, 2, {1, 2, 3}), std::vector<double>{});
}

TEST(Linear, NegativeInputCountWritesAndReadsNothing) {
  // The constant term would lie before p: nothing is read or written.
  const std::vector<double> p{9};
  int m = 2, n = -1, ierr = -1;
  double y[2] = {-7, -7};
  linear_(nullptr, &m, &n, p.data(), y, &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(y[0], -7);
  EXPECT_EQ(y[1], -7);
}

}  // namespace
}  // namespace ovrin::testing
