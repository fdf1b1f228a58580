/*
 * Checks the routines that fold the columns of a grade matrix into one result per row, chosen by
 * name (ctnorm_, csnorm_) or by code (ctnorm2_, csnorm2_). Tests write matrices as rows; fold lays
 * them out by column and fold_matrix makes the call for the requested Norm. y serves as the
 * running value of the fold, starting from column 1, which is why a failure midway leaves a
 * mixture of combined and uncombined rows. Prefilled outputs show whether a rejected call wrote
 * anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kUnwritten = -7.0;

// Selects the routine under test, and with it the class names and messages that apply.
enum class Norm { T, S };

const char *label(Norm k) { return k == Norm::T ? "t-norm" : "s-norm"; }

struct Fold {
  std::vector<double> y;
  int ierr;
};

// The grades as rows (the operands of one result each), laid out column-major.
std::vector<double> column_major(const std::vector<std::vector<double>> &rows) {
  std::vector<double> x;
  if (rows.empty()) return x;
  // The column index runs in the outer loop: {{0.2, 0.5}, {0.9, 0.4}} becomes 0.2, 0.9, 0.5, 0.4.
  // Rows must be at least as long as the first, since row[j] is not checked.
  for (std::size_t j = 0; j < rows[0].size(); ++j)
    for (const auto &row : rows) x.push_back(row[j]);
  return x;
}

Fold fold_matrix(Norm kind, const char *name, const double *x, int m, int n,
                 std::vector<double> p, int np) {
  // At least one element is allocated even for m = 0, so that a write by a call without rows can
  // be seen.
  Fold r{std::vector<double>(static_cast<std::size_t>(std::max(m, 1)), kUnwritten), -1};
  if (p.empty()) p.push_back(0.0);
  // Both routines have the same signature, so one pointer and one call serve the two norms.
  auto *routine = kind == Norm::T ? &ctnorm_ : &csnorm_;
  routine(name, x, &m, &n, p.data(), &np, r.y.data(), &r.ierr, std::strlen(name));
  return r;
}

Fold fold(Norm kind, const char *name, const std::vector<std::vector<double>> &rows,
          std::vector<double> p = {}, int np = -1) {
  // As in the complement tests, a negative np stands for the size of p and is resolved before p is
  // moved. Passing np explicitly lets a case state the count itself.
  if (np < 0) np = static_cast<int>(p.size());
  const auto x = column_major(rows);
  const int m = static_cast<int>(rows.size());
  // rows[0] does not exist for an empty matrix, so n becomes 0 along with m.
  const int n = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  return fold_matrix(kind, name, x.data(), m, n, std::move(p), np);
}

bool same_bits(const std::vector<double> &a, const std::vector<double> &b) {
  // Sizes are compared first, so memcmp never reads beyond the shorter vector.
  return a.size() == b.size() &&
         std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

struct ValueCase {
  Norm kind;
  const char *name;
  std::vector<double> p;
  std::vector<std::vector<double>> rows;
  std::vector<double> expected;
};

// The drastic product returns an operand whose partner is 1 and otherwise 0; the drastic sum does
// the same with 0 and 1 exchanged. The Einstein product of 0.5 and 0.5 is 0.25 / (2 - 0.75) = 0.2,
// and the Einstein sum is 1 / 1.25 = 0.8.
TEST(Norms, CombineEachRowOfGrades) {
  // Dubois with alpha = 0.5 divides the product by the largest of a, b and alpha: 0.2 * 0.3 / 0.5
  // = 0.12. Its s-norm on 0.2 and 0.8 is (0.84 - 0.2) / 0.8 = 0.8. The Yager t-norm with w = 2 on
  // 0.7 and 0.6 is 1 - sqrt(0.09 + 0.16) = 0.5.
  const ValueCase cases[] = {
      {Norm::T, "min", {}, {{0.2, 0.5, 0.9}, {0.9, 0.4, 0.6}}, {0.2, 0.4}},
      {Norm::T, "aprod", {}, {{0.2, 0.5, 0.9}}, {0.09}},
      {Norm::T, "dprod", {}, {{0.2, 0.5, 0.9}, {0.3, 1.0, 1.0}, {1.0, 0.3, 1.0}}, {0, 0.3, 0.3}},
      {Norm::T, "eprod", {}, {{0.5, 0.5}}, {0.2}},
      {Norm::T, "yager", {1.0}, {{0.6, 0.7}, {0.2, 0.3}}, {0.3, 0.0}},
      {Norm::T, "yager", {2.0}, {{0.7, 0.6}}, {0.5}},
      {Norm::T, "dubois", {0.5}, {{0.2, 0.8}, {0.2, 0.3}}, {0.2, 0.12}},
      {Norm::S, "max", {}, {{0.2, 0.5, 0.9}, {0.9, 0.4, 0.6}}, {0.9, 0.9}},
      {Norm::S, "asum", {}, {{0.2, 0.5, 0.9}}, {0.96}},
      {Norm::S, "dsum", {}, {{0.2, 0.5, 0.9}, {0.3, 0.0, 0.0}, {0.0, 0.3, 0.0}}, {1, 0.3, 0.3}},
      {Norm::S, "esum", {}, {{0.5, 0.5}}, {0.8}},
      {Norm::S, "yager", {1.0}, {{0.2, 0.3}, {0.6, 0.7}}, {0.5, 1.0}},
      {Norm::S, "yager", {2.0}, {{0.3, 0.4}}, {0.5}},
      {Norm::S, "dubois", {0.5}, {{0.2, 0.8}}, {0.8}},
      // NaN falls through the comparisons as written: min and max keep the
      // running value unless the operand wins a comparison, and a NaN Yager
      // power counts as 1.
      {Norm::T, "min", {}, {{0.5, kNaN}, {kNaN, 0.5}}, {0.5, kNaN}},
      {Norm::S, "max", {}, {{0.5, kNaN}, {kNaN, 0.5}}, {0.5, kNaN}},
      {Norm::T, "yager", {2.0}, {{kNaN, 0.5}}, {0.0}},
      {Norm::S, "yager", {2.0}, {{kNaN, 0.5}}, {1.0}},
      // Names are matched by their leading characters.
      {Norm::T, "minimum", {}, {{0.4, 0.3}}, {0.3}},
      {Norm::S, "maxi", {}, {{0.4, 0.3}}, {0.4}},
  };
  for (const auto &c : cases) {
    const auto r = fold(c.kind, c.name, c.rows, c.p);
    ASSERT_EQ(r.ierr, 0) << label(c.kind) << " " << c.name;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      if (std::isnan(c.expected[i]))
        EXPECT_TRUE(std::isnan(r.y[i])) << label(c.kind) << " " << c.name << " row " << i;
      else
        EXPECT_NEAR(r.y[i], c.expected[i], 1e-15) << label(c.kind) << " " << c.name << " row " << i;
    }
  }
  EXPECT_TRUE(raised_nothing());
}

// A random 40 x 4 matrix of grades in (0, 1].
std::vector<std::vector<double>> random_rows() {
  // The fixed seed makes repeated calls return the same matrix within one build.
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> grade(0.0, 1.0);
  std::vector<std::vector<double>> rows(40, std::vector<double>(4));
  // Subtracting from 1 turns [0, 1) into (0, 1]. Without zeros, the Dubois t-norm denominator
  // max(a, b, 0) at alpha = 0 cannot vanish.
  for (auto &row : rows)
    for (auto &g : row) g = 1.0 - grade(gen);
  return rows;
}

TEST(Norms, DuboisAndYagerReduceToSimplerClasses) {
  const auto rows = random_rows();
  // alpha = 1: the denominator is 1 and nothing is subtracted, bit for bit.
  EXPECT_TRUE(same_bits(fold(Norm::T, "dubois", rows, {1.0}).y, fold(Norm::T, "aprod", rows).y));
  EXPECT_TRUE(same_bits(fold(Norm::S, "dubois", rows, {1.0}).y, fold(Norm::S, "asum", rows).y));

  // alpha = 0 gives min and max (up to rounding; the s-norm divides by
  // 1 - b, which magnifies it) on grades in (0, 1).
  const auto tmin = fold(Norm::T, "min", rows).y, smax = fold(Norm::S, "max", rows).y;
  // For a = 0.2 and b = 0.5 the t-norm gives 0.1 / 0.5 = 0.2, the minimum, and the s-norm gives
  // (0.6 - 0.2) / 0.8 = 0.5, the maximum.
  const auto t0 = fold(Norm::T, "dubois", rows, {0.0}).y;
  const auto s0 = fold(Norm::S, "dubois", rows, {0.0}).y;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(t0[i], tmin[i], 1e-15);
    EXPECT_NEAR(s0[i], smax[i], 1e-12);
  }

  // Yager with w = 1 is the bounded difference and the bounded sum.
  std::vector<std::vector<double>> pairs;
  // Two operands per row keep the expected value to a single step, such as 0.6 + 0.7 - 1 = 0.3 for
  // the t-norm.
  for (const auto &row : rows) pairs.push_back({row[0], row[1]});
  const auto ty = fold(Norm::T, "yager", pairs, {1.0}).y;
  const auto sy = fold(Norm::S, "yager", pairs, {1.0}).y;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const double a = pairs[i][0], b = pairs[i][1];
    EXPECT_NEAR(ty[i], std::max(0.0, a + b - 1.0), 1e-15);
    EXPECT_NEAR(sy[i], std::min(1.0, a + b), 1e-15);
  }
  EXPECT_TRUE(raised_nothing());
}

// np is kept apart from p so that a case states the count the routine is told.
struct FailureCase {
  Norm kind;
  const char *name;
  std::vector<double> p;
  int np;
  std::string message;
  std::size_t length;
};

// "max" is unknown to the t-norms and "min" to the s-norms, as each routine accepts its own
// classes. The values 1.5 and -0.1 lie on either side of the Dubois range, and 0 is the excluded
// bound of the Yager power.
TEST(Norms, RejectedNamesAndParametersLeaveYUntouched) {
  const FailureCase cases[] = {
      {Norm::T, "mi", {}, 0, "Unknow t-norm class.", 20},
      {Norm::T, "Min", {}, 0, "Unknow t-norm class.", 20},
      {Norm::T, "max", {}, 0, "Unknow t-norm class.", 20},
      {Norm::T, "dubois", {0.5, 0.5}, 2, "dubois t-norm class need 1 parameter.", 37},
      {Norm::T, "dubois", {}, 0, "dubois t-norm class need 1 parameter.", 37},
      {Norm::T, "dubois", {1.5}, 1, "dubois t-norm class need 0<=parameter<=1.", 41},
      {Norm::T, "dubois", {-0.1}, 1, "dubois t-norm class need 0<=parameter<=1.", 41},
      {Norm::T, "yager", {2.0, 3.0}, 2, "yagger t-norm class need 1 parameter.", 37},
      {Norm::T, "yager", {0.0}, 1, "yagger t-norm class need parameter>0.", 37},
      {Norm::S, "ma", {}, 0, "Unknow s-norm class.", 20},
      {Norm::S, "min", {}, 0, "Unknow s-norm class.", 20},
      {Norm::S, "dubois", {0.5, 0.5}, 2, "dubois s-norm class need 1 parameter.", 37},
      {Norm::S, "dubois", {1.5}, 1, "dubois s-norm class need 0<=parameter<=1.", 41},
      {Norm::S, "dubois", {-0.1}, 1, "dubois s-norm class need 0<=parameter<=1.", 41},
      {Norm::S, "yager", {}, 0, "yagger s-norm class need 1 parameter.", 37},
      {Norm::S, "yager", {0.0}, 1, "yagger s-norm class need parameter>0.", 37},
  };
  for (const auto &c : cases) {
    // A single column and an empty matrix are checked as well.
    for (const std::vector<std::vector<double>> &rows :
         {std::vector<std::vector<double>>{{0.5, 0.2}, {0.1, 0.3}},
          std::vector<std::vector<double>>{{0.5}}, std::vector<std::vector<double>>{}}) {
      // The checks must come before column 1 is copied to y; otherwise the matrices with rows
      // would return grades in place of the prefill.
      const auto r = fold(c.kind, c.name, rows, c.p, c.np);
      EXPECT_EQ(r.ierr, 1);
      for (double v : r.y) EXPECT_EQ(v, kUnwritten) << c.message;
      EXPECT_TRUE(raised_direct(c.message, c.length)) << c.message;
    }
  }
}

// Comparisons with NaN are false, so it is not caught as out of range. The grades 0.5 and 0.4 keep
// the Dubois denominators away from zero at alpha = 0, so ierr reflects the parameter check alone.
TEST(Norms, ParameterBoundsAreInclusiveForDuboisAndNaNPasses) {
  for (Norm kind : {Norm::T, Norm::S})
    for (double alpha : {0.0, 1.0, kNaN})
      EXPECT_EQ(fold(kind, "dubois", {{0.5, 0.4}}, {alpha}).ierr, 0) << alpha;
  EXPECT_EQ(fold(Norm::T, "yager", {{0.5, 0.4}}, {kNaN}).ierr, 0);
  EXPECT_TRUE(raised_nothing());
}

// Describes a fold whose parameters are accepted but whose denominator becomes zero on the way;
// left has one value per row.
struct PoleCase {
  Norm kind;
  const char *name;
  double parameter;
  std::vector<std::vector<double>> rows;
  std::vector<double> left;  // y after the failure
  std::string message;
  std::size_t length;
};

// In the first case row 1 becomes 0.2 / 0.5 = 0.4, row 2 has max(0, 0, 0) = 0 as denominator, and
// row 3 is not reached. In the three-column case column 2 gives 0 / 0.5 = 0, and that running
// value then makes the denominator zero at column 3.
TEST(Norms, ZeroDenominatorStopsTheFoldWithRowsBeforeItCombined) {
  const std::string tdubois = "UNKNOW VALUE IN DUBOIS TNORM CLASS DUE INPUT AND PARAMETER";
  const std::string teinstein = "UNKNOW VALUE IN EINSTEIN TNORM CLASS DUE INPUT AND PARAMETER";
  const std::string sdubois = "UNKNOW VALUE IN DOUBOIS S-NORM CLASS (DUE INPUT AND PARAMETER";
  const std::string seinstein = "UNKNOW VALUE IN EINSTEIN S-NORM CLASS DUE INPUT AND PARAMETER";
  // Row 1 is combined with column 2, row 2 fails there, row 3 still holds
  // its column 1 grade.
  const PoleCase cases[] = {
      {Norm::T, "dubois", 0.0, {{0.5, 0.4}, {0.0, 0.0}, {0.2, 0.3}}, {0.4, 0.0, 0.2}, tdubois, 58},
      {Norm::T, "dubois", 0.0, {{0.5, 0.0, 0.0}}, {0.0}, tdubois, 58},
      {Norm::T, "eprod", 0.0, {{0.5, 0.5}, {2.0, 0.0}, {0.2, 0.3}}, {0.2, 2.0, 0.2}, teinstein, 60},
      {Norm::S, "dubois", 0.0, {{0.5, 0.5}, {1.0, 1.0}, {0.3, 0.1}}, {0.5, 1.0, 0.3}, sdubois, 61},
      {Norm::S, "esum", 0.0, {{0.5, 0.5}, {-1.0, 1.0}, {0.3, 0.1}}, {0.8, -1.0, 0.3}, seinstein, 61},
      // max(u, v) is v unless u >= v, so a NaN running value drops out of
      // the Dubois denominators.
      {Norm::T, "dubois", 0.0, {{kNaN, 0.0}}, {kNaN}, tdubois, 58},
      {Norm::S, "dubois", 0.0, {{kNaN, 1.0}}, {kNaN}, sdubois, 61},
  };
  // The Einstein cases reach zero through 2 - (2 + 0 - 0) for the product and 1 + (-1)(1) for the
  // sum. They also receive np = 1, which does not prevent the fold from starting.
  for (const auto &c : cases) {
    const auto r = fold(c.kind, c.name, c.rows, {c.parameter}, 1);
    EXPECT_EQ(r.ierr, 1);
    ASSERT_EQ(r.y.size(), c.left.size());
    for (std::size_t i = 0; i < c.left.size(); ++i) {
      if (std::isnan(c.left[i]))
        EXPECT_TRUE(std::isnan(r.y[i])) << c.message << " row " << i;
      else
        EXPECT_NEAR(r.y[i], c.left[i], 1e-15) << c.message << " row " << i;
    }
    EXPECT_TRUE(raised_direct(c.message, c.length));
  }
}

// The position in the array is the code that ctnorm2_ takes, and
// ByCodeForwardsWithTheClassParameterCount relies on it. The two classes with a parameter have to
// stay first, because that test passes a count of 1 for codes below 2.
const char *const kTNormClasses[] = {"dubois", "yager", "dprod", "eprod", "aprod", "min"};
// Ordered by the codes of csnorm2_, again with the parameterised classes in the first two places.
const char *const kSNormClasses[] = {"dubois", "yager", "dsum", "esum", "asum", "max"};

// A single column has nothing to combine with, so NaN and grades outside [0, 1] come through with
// their bits intact.
TEST(Norms, OneColumnComesBackUnchangedAndNoRowWritesNothing) {
  const std::vector<std::vector<double>> column{{0.3}, {kNaN}, {1.7}, {-0.2}};
  for (Norm kind : {Norm::T, Norm::S})
    for (const char *name : kind == Norm::T ? kTNormClasses : kSNormClasses) {
      // The comparison yields 1 for the classes that need a parameter and 0 for the others. The
      // value 0.5 is valid for both dubois and yager.
      const int np = std::strcmp(name, "dubois") == 0 || std::strcmp(name, "yager") == 0;
      const auto r = fold(kind, name, column, {0.5}, np);
      EXPECT_EQ(r.ierr, 0);
      EXPECT_TRUE(same_bits(r.y, column_major(column))) << label(kind) << " " << name;
      const auto none = fold(kind, name, {}, {0.5}, np);
      EXPECT_EQ(none.ierr, 0);
      EXPECT_EQ(none.y[0], kUnwritten);
    }
  EXPECT_TRUE(raised_nothing());
}

TEST(Norms, NoOperandColumnGivesTheNeutralElementWithoutReadingX) {
  for (Norm kind : {Norm::T, Norm::S}) {
    // fold_matrix is called directly so that x is really null and any read of it would crash. The
    // results are 1 for the t-norm and 0 for the s-norm, the values that leave another operand
    // unchanged.
    const auto r = fold_matrix(kind, "dubois", nullptr, 3, 0, {0.5}, 1);
    EXPECT_EQ(r.ierr, 0);
    const double neutral = kind == Norm::T ? 1.0 : 0.0;
    EXPECT_EQ(r.y, (std::vector<double>{neutral, neutral, neutral})) << label(kind);
  }
  EXPECT_TRUE(raised_nothing());
}

TEST(Norms, ByCodeForwardsWithTheClassParameterCount) {
  const auto rows = random_rows();
  const auto x = column_major(rows);
  const int m = static_cast<int>(rows.size()), n = 4;
  const double p = 0.5;
  for (Norm kind : {Norm::T, Norm::S}) {
    auto *by_code = kind == Norm::T ? &ctnorm2_ : &csnorm2_;
    for (int code = 0; code < 6; ++code) {
      const char *name = (kind == Norm::T ? kTNormClasses : kSNormClasses)[code];
      std::vector<double> y(rows.size(), kUnwritten);
      int ierr = -1;
      by_code(&code, x.data(), &m, &n, &p, y.data(), &ierr);
      EXPECT_EQ(ierr, 0);
      // The call by name is given the count explicitly, since p always holds one value here and
      // the default would pass 1 for the classes without a parameter too.
      EXPECT_TRUE(same_bits(y, fold(kind, name, rows, {p}, code < 2 ? 1 : 0).y))
          << label(kind) << " " << name;
    }
    EXPECT_TRUE(raised_nothing());
    for (int code : {6, -1}) {
      // One double is enough although m is 40, because codes just outside 0 to 5 are refused
      // before y is written.
      double y = kUnwritten;
      int ierr = -1;
      by_code(&code, x.data(), &m, &n, &p, &y, &ierr);
      EXPECT_EQ(ierr, 1);
      EXPECT_EQ(y, kUnwritten);
      EXPECT_TRUE(raised(Channel::Direct, kind == Norm::T ? "Unknow t-norm class."
                                                          : "Unknow s-norm class."));
    }
  }
}

}  // namespace
}  // namespace ovrin::testing
