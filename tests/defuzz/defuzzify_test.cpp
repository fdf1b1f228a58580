#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kUnwritten = -7.0;
const std::string kZeroArea = "Total area is cero.";
const std::string kUnknownMethod = "Unknow method.";

struct Crisp {
  double result;
  int ierr;
};

Crisp defuzzify(const char *method, const std::vector<double> &x, const std::vector<double> &mu) {
  Crisp r{kUnwritten, -1};
  const int n = static_cast<int>(x.size());
  defuzzm_(method, x.data(), &n, mu.data(), &r.result, &r.ierr, std::strlen(method));
  return r;
}

const char *const kMethods[] = {"centroide", "bisector", "mom", "som", "lom"};

// Expected centroid, bisector, mean, smallest and largest of maximum;
// nullopt where the method fails with "Total area is cero.".
struct SetCase {
  std::vector<double> x;
  std::vector<double> mu;
  std::optional<double> expected[5];
};

TEST(Defuzzify, EachMethodOnSampledSets) {
  const SetCase cases[] = {
      {{1, 2, 3}, {0, 1, 0}, {2, 2, 2, 2, 2}},
      // Half of the total is reached at the second point.
      {{1, 2, 3, 4}, {0, 1, 1, 0}, {2.5, 2, 2.5, 2, 3}},
      // Unsorted points.
      {{3, 1, 2}, {1, 1, 0}, {2, 3, 2, 1, 3}},
      // Equality with half of the total is enough.
      {{2, 4, 6, 8}, {1, 1, 1, 1}, {5, 4, 5, 2, 8}},
      {{5, 7, 9}, {0.2, 0.5, 0.5}, {7.5, 7, 8, 7, 9}},
      // No area: every point has the greatest grade.
      {{4, 1, 7}, {0, 0, 0}, {std::nullopt, std::nullopt, 4, 1, 7}},
      // A negative total still divides; the running sum never reaches half
      // of it, so the bisector takes the last point.
      {{1, 2, 3}, {-1, -1, 0.5}, {1, 3, 3, 3, 3}},
      // A NaN grade is neither equal to nor above any grade.
      {{1, 2, 3}, {0.5, kNaN, 0.5}, {kNaN, 3, 2, 1, 3}},
  };
  for (const auto &c : cases)
    for (int k = 0; k < 5; ++k) {
      const auto r = defuzzify(kMethods[k], c.x, c.mu);
      const auto &want = c.expected[k];
      if (!want) {
        EXPECT_EQ(r.ierr, 1) << kMethods[k];
        EXPECT_EQ(r.result, kUnwritten);
        EXPECT_TRUE(raised(Channel::Direct, kZeroArea)) << kMethods[k];
        continue;
      }
      EXPECT_EQ(r.ierr, 0) << kMethods[k];
      if (std::isnan(*want))
        EXPECT_TRUE(std::isnan(r.result)) << kMethods[k];
      else
        EXPECT_DOUBLE_EQ(r.result, *want) << kMethods[k] << " on x[0] = " << c.x[0];
    }
  EXPECT_TRUE(raised_nothing());
}

TEST(Defuzzify, MethodNamesMatchByTheirLeadingCharacters) {
  const std::vector<double> x{1, 2, 3, 4}, mu{0, 1, 1, 0};
  EXPECT_EQ(defuzzify("lomx", x, mu).result, 3.0);
  EXPECT_EQ(defuzzify("bisector2", x, mu).result, 2.0);
  EXPECT_EQ(defuzzify("centroides", x, mu).result, 2.5);
  EXPECT_EQ(defuzzify("moment", x, mu).result, 2.5);
  EXPECT_TRUE(raised_nothing());
  for (const char *name : {"mo", "Mom", "centroid", "", "waver", "wsum"}) {
    const auto r = defuzzify(name, x, mu);
    EXPECT_EQ(r.ierr, 1) << name;
    EXPECT_EQ(r.result, kUnwritten);
    EXPECT_TRUE(raised(Channel::Direct, kUnknownMethod)) << name;
  }
}

TEST(Defuzzify, NoPointFailsForEveryMethodWithoutReading) {
  // With n = 0 the maximum methods would have no first point; nothing is read.
  for (const char *method : kMethods) {
    Crisp r{kUnwritten, -1};
    for (int n : {0, -2}) {
      defuzzm_(method, nullptr, &n, nullptr, &r.result, &r.ierr, std::strlen(method));
      EXPECT_EQ(r.ierr, 1) << method;
      EXPECT_EQ(r.result, kUnwritten);
      EXPECT_TRUE(raised(Channel::Direct, kZeroArea)) << method;
    }
  }
}

TEST(Defuzzm2, CodesZeroToFourForwardToTheNamedMethods) {
  const std::vector<double> x{5, 7, 9}, mu{0.2, 0.5, 0.5};
  const int n = 3;
  for (int code = 0; code < 5; ++code) {
    Crisp r{kUnwritten, -1};
    defuzzm2_(&code, x.data(), &n, mu.data(), &r.result, &r.ierr);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.result, defuzzify(kMethods[code], x, mu).result) << code;
  }
  EXPECT_TRUE(raised_nothing());
  // 5 and 6 are the Takagi-Sugeno methods, which the engine computes itself.
  for (int code : {5, 6, -1}) {
    Crisp r{kUnwritten, -1};
    defuzzm2_(&code, x.data(), &n, mu.data(), &r.result, &r.ierr);
    EXPECT_EQ(r.ierr, 1);
    EXPECT_EQ(r.result, kUnwritten);
    EXPECT_TRUE(raised(Channel::Direct, kUnknownMethod)) << code;
  }
}

}  // namespace
}  // namespace ovrin::testing
