/*
 * Checks the membership shape routines through their common pointer-based interface. One table
 * lists single points with the grade expected for them, and a second lists parameter rows that
 * must be refused with the message of the shape. Two further tests look at the loop around the
 * formulas: a matrix graded into its own storage, and sizes that leave nothing to grade. Expected
 * grades are compared for exact equality, with NaN equal to NaN, so a rearranged formula that
 * rounds differently can fail here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "membership_test_support.h"
#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

using ShapeAbi = void (*)(const double *, const int *, const int *, const double *, double *,
                          int *);

struct GradeCase {
  const char *shape;
  ShapeAbi routine;
  // The interface carries no parameter count, so the row must hold as many values as the shape
  // reads.
  std::vector<double> p;
  double x;
  double expected;
};

// Prints just the first parameter, so p must not be empty; cases that differ in later parameters
// can print alike.
void PrintTo(const GradeCase &c, std::ostream *os) {
  *os << c.shape << "(" << c.x << ") with p[0] = " << c.p[0];
}

class ShapeGrade : public ::testing::TestWithParam<GradeCase> {};

TEST_P(ShapeGrade, GradesThePointExactly) {
  const auto &c = GetParam();
  const int m = 1, n = 1;
  double y = -7;
  int ierr = -1;
  c.routine(&c.x, &m, &n, c.p.data(), &y, &ierr);
  EXPECT_EQ(ierr, 0);
  // A plain equality would fail for the cases that expect NaN, since NaN differs from itself.
  EXPECT_TRUE(same_value(y, c.expected)) << "got " << y << ", expected " << c.expected;
  EXPECT_TRUE(raised_nothing());
}

// Grade of a Gaussian one width from its centre, computed with std::exp so that it can be compared
// exactly.
const double e1 = std::exp(-1.0);

// Grades are linear on the sides: trimf [0,1,2] at 1.5 gives (2 - 1.5) / (2 - 1) = 0.5, and trapmf
// [0,1,2,3] at 2.75 gives 3 - 2.75 = 0.25. The feet themselves grade 0. A trapezoid with b = c is
// allowed and acts as a triangle.
INSTANTIATE_TEST_SUITE_P(
    Triangular, ShapeGrade,
    ::testing::Values(
        GradeCase{"trimf", trimf_, {0, 1, 2}, 0, 0}, GradeCase{"trimf", trimf_, {0, 1, 2}, 0.5, 0.5},
        GradeCase{"trimf", trimf_, {0, 1, 2}, 1, 1}, GradeCase{"trimf", trimf_, {0, 1, 2}, 1.5, 0.5},
        GradeCase{"trimf", trimf_, {0, 1, 2}, 2, 0}, GradeCase{"trimf", trimf_, {0, 1, 2}, -kInf, 0},
        GradeCase{"trimf", trimf_, {0, 1, 2}, kInf, 0},
        GradeCase{"trimf", trimf_, {0, 1, 2}, kNaN, kNaN},
        // A NaN parameter passes the check (every comparison with it fails).
        GradeCase{"trimf", trimf_, {kNaN, 1, 2}, 1.5, 0.5},
        GradeCase{"trapmf", trapmf_, {0, 1, 1, 2}, 1, 1},
        GradeCase{"trapmf", trapmf_, {0, 1, 1, 2}, 0.5, 0.5},
        GradeCase{"trapmf", trapmf_, {0, 1, 1, 2}, 1.5, 0.5},
        GradeCase{"trapmf", trapmf_, {0, 1, 2, 3}, 2, 1},
        GradeCase{"trapmf", trapmf_, {0, 1, 2, 3}, 2.75, 0.25},
        GradeCase{"trapmf", trapmf_, {0, 1, 2, 3}, 3, 0},
        GradeCase{"trapmf", trapmf_, {0, 1, 2, 3}, kNaN, kNaN}));

// The exponent is -((x - a) / b)^2, so [1,2] at 3 gives exp(-1) and the sign of the width has no
// effect. gauss2mf takes one centre and width for each flank and is 1 where neither flank acts.
// That is also its grade for a NaN point, unlike gaussmf. With centres crossed at 2 and 0, the
// point 1 lies on both flanks and gets the product e1 * e1.
INSTANTIATE_TEST_SUITE_P(
    Gaussian, ShapeGrade,
    ::testing::Values(
        // No factor 2: exp(-1) one width away from the centre, not exp(-0.5).
        GradeCase{"gaussmf", gaussmf_, {0, 1}, 1, e1},
        GradeCase{"gaussmf", gaussmf_, {0, -1}, 1, e1},
        GradeCase{"gaussmf", gaussmf_, {1, 2}, 3, e1},
        GradeCase{"gaussmf", gaussmf_, {1, 2}, 1, 1},
        GradeCase{"gaussmf", gaussmf_, {0, 1}, kNaN, kNaN},
        GradeCase{"gauss2mf", gauss2mf_, {0, 1, 2, 1}, 0, 1},
        GradeCase{"gauss2mf", gauss2mf_, {0, 1, 2, 1}, 1, 1},
        GradeCase{"gauss2mf", gauss2mf_, {0, 1, 2, 1}, 2, 1},
        GradeCase{"gauss2mf", gauss2mf_, {0, 1, 2, 1}, -1, e1},
        GradeCase{"gauss2mf", gauss2mf_, {0, 1, 2, 1}, 3, e1},
        GradeCase{"gauss2mf", gauss2mf_, {0, 1, 2, 1}, kNaN, 1},
        // Centres crossed: both flanks act between them and the top stays below 1.
        GradeCase{"gauss2mf", gauss2mf_, {2, 1, 0, 1}, 1, e1 * e1}));

// The form is 1 / (1 + exp(-a(x - b))). For psigmf [2,0,-2,4] at 2 both exponents are -4, so the
// product is a square. dsigmf takes the absolute difference: its last case subtracts the larger
// sigmoid from the smaller and must still be positive. Equal sigmoids cancel to exactly 0.
INSTANTIATE_TEST_SUITE_P(
    Sigmoidal, ShapeGrade,
    ::testing::Values(GradeCase{"sigmf", sigmf_, {2, 0}, 0, 0.5},
                      GradeCase{"sigmf", sigmf_, {2, 0}, 1, 1 / (1 + std::exp(-2.0))},
                      GradeCase{"sigmf", sigmf_, {-2, 1}, 2, 1 / (1 + std::exp(2.0))},
                      GradeCase{"psigmf", psigmf_, {2, 0, -2, 4}, 2,
                                (1 / (1 + std::exp(-4.0))) * (1 / (1 + std::exp(-4.0)))},
                      GradeCase{"dsigmf", dsigmf_, {3, 1, 3, 1}, 0.3, 0},
                      GradeCase{"dsigmf", dsigmf_, {3, 1, 3, 1}, 5, 0},
                      GradeCase{"dsigmf", dsigmf_, {1, 2, 1, 0}, 1,
                                std::fabs(1 / (1 + std::exp(1.0)) - 1 / (1 + std::exp(-1.0)))}));

// With centre 0 and width 1 the grade is 1 / (1 + x^c), so c = 2 at x = 2 gives 1 / 5 = 0.2. An
// exponent of 0 makes the power 1 and the grade 0.5 for any point, NaN included. With c = -1 the
// power is infinite at the centre, which gives 0, and a NaN point is expected to give 0 too.
INSTANTIATE_TEST_SUITE_P(
    Bell, ShapeGrade,
    ::testing::Values(GradeCase{"gbellmf", gbellmf_, {0, 1, 2}, 1, 0.5},
                      GradeCase{"gbellmf", gbellmf_, {0, 1, 2}, 2, 0.2},
                      GradeCase{"gbellmf", gbellmf_, {0, -1, 2}, 2, 0.2},
                      // The exponent is c, not 2c.
                      GradeCase{"gbellmf", gbellmf_, {0, 1, 1}, 3, 0.25},
                      GradeCase{"gbellmf", gbellmf_, {0, 1, 0}, 40, 0.5},
                      GradeCase{"gbellmf", gbellmf_, {0, 1, 0}, kNaN, 0.5},
                      GradeCase{"gbellmf", gbellmf_, {0, 1, -1}, 0, 0},
                      GradeCase{"gbellmf", gbellmf_, {0, 1, -1}, kNaN, 0}));

// The smooth form joins two parabolas: smf [0,2] at 0.5 is 2 * (0.5 / 2)^2 = 0.125 and at 1.5 is 1
// - 0.125. For [2,1] the step lies at 1.5, and both smf and zmf give 1 exactly there. pimf
// multiplies smf of [a,b] by zmf of [c,d], so [0,4,2,6] at 3 gives (1 - 2 * (1/4)^2)^2 = 0.875 *
// 0.875. A NaN point makes the smooth smf 1 but zmf 0, hence 0 for pimf.
INSTANTIATE_TEST_SUITE_P(
    Spline, ShapeGrade,
    ::testing::Values(
        GradeCase{"smf", smf_, {0, 2}, 0, 0}, GradeCase{"smf", smf_, {0, 2}, 0.5, 0.125},
        GradeCase{"smf", smf_, {0, 2}, 1, 0.5}, GradeCase{"smf", smf_, {0, 2}, 1.5, 0.875},
        GradeCase{"smf", smf_, {0, 2}, 2, 1}, GradeCase{"smf", smf_, {0, 2}, kNaN, 1},
        // Step form at the midpoint when a >= b; NaN is below every step.
        GradeCase{"smf", smf_, {2, 1}, 1.5, 1}, GradeCase{"smf", smf_, {2, 1}, 1.4, 0},
        GradeCase{"smf", smf_, {1, 1}, 1, 1}, GradeCase{"smf", smf_, {2, 1}, kNaN, 0},
        // A NaN parameter keeps the smooth form, whose last row is 1.
        GradeCase{"smf", smf_, {kNaN, 2}, 3, 1},
        GradeCase{"zmf", zmf_, {0, 2}, 0, 1}, GradeCase{"zmf", zmf_, {0, 2}, 0.5, 0.875},
        GradeCase{"zmf", zmf_, {0, 2}, 1, 0.5}, GradeCase{"zmf", zmf_, {0, 2}, 1.5, 0.125},
        GradeCase{"zmf", zmf_, {0, 2}, 2, 0}, GradeCase{"zmf", zmf_, {0, 2}, kNaN, 0},
        GradeCase{"zmf", zmf_, {2, 1}, 1.5, 1}, GradeCase{"zmf", zmf_, {2, 1}, 1.6, 0},
        GradeCase{"zmf", zmf_, {2, 1}, kNaN, 0}, GradeCase{"zmf", zmf_, {2, kNaN}, 0, 1},
        GradeCase{"pimf", pimf_, {0, 2, 4, 6}, 3, 1}, GradeCase{"pimf", pimf_, {0, 2, 4, 6}, 1, 0.5},
        GradeCase{"pimf", pimf_, {0, 2, 4, 6}, 5, 0.5},
        GradeCase{"pimf", pimf_, {0, 2, 4, 6}, -1, 0},
        GradeCase{"pimf", pimf_, {0, 2, 4, 6}, kNaN, 0},
        // Each factor takes its own step form; nothing relates b to c.
        GradeCase{"pimf", pimf_, {2, 1, 4, 6}, 1.5, 1},
        GradeCase{"pimf", pimf_, {2, 1, 4, 6}, 1.4, 0},
        GradeCase{"pimf", pimf_, {0, 4, 2, 6}, 3, 0.875 * 0.875}));

// A parameter row that the shape must refuse, with the full text expected on the Scierror channel.
struct RejectCase {
  const char *shape;
  ShapeAbi routine;
  std::vector<double> p;
  std::string message;
};

void PrintTo(const RejectCase &c, std::ostream *os) { *os << c.shape; }

class ShapeRejects : public ::testing::TestWithParam<RejectCase> {};

TEST_P(ShapeRejects, RaisesItsCodedErrorAndLeavesYUntouched) {
  const auto &c = GetParam();
  // Four points are enough for the larger of the two sizes tried, 2 x 2.
  const std::vector<double> x{0.5, 1, 1.5, 2};
  // With m = 0 there is nothing to grade, yet the error must still be raised: the parameters are
  // checked whatever the size.
  for (int m : {2, 0}) {
    const int n = 2;
    std::vector<double> y(4, -7);
    int ierr = -1;
    c.routine(x.data(), &m, &n, c.p.data(), y.data(), &ierr);
    EXPECT_EQ(ierr, 1) << "m = " << m;
    // The check has to precede the first write, so a refused call leaves no partly graded matrix.
    EXPECT_EQ(y, std::vector<double>(4, -7)) << "m = " << m;
    EXPECT_TRUE(raised(Channel::Scierror, c.message)) << "m = " << m;
  }
}

// These texts state the accepted rows, with <> meaning not equal. They are compared as a whole, so
// a change of wording or spacing in a routine has to be made here too.
const std::string kTrimf = "Invalid parameters, trimf need [a,b,c] with a<b<c.";
const std::string kTrapmf = "Invalid parameters, trapmf need [a,b,c,d] with a<b<=c<d.";
const std::string kGauss = "Invalid parameters, gaussmf need [a,b] with b<>0.";
const std::string kGauss2 = "Invalid parameters, gauss2mf need [a,b,c,d] with b<>0, d<>0.";
const std::string kBell = "Invalid parameters, gbellmf need [a,b,c] with b<>0.";

// Each ordering is broken at a different place: the trapmf rows violate b<=c, a<b and c<d in turn.
// Negative zero compares equal to zero and is refused as a width, and gauss2mf is tried with each
// of its two widths at zero.
INSTANTIATE_TEST_SUITE_P(
    Validation, ShapeRejects,
    ::testing::Values(RejectCase{"trimf", trimf_, {1, 1, 2}, kTrimf},
                      RejectCase{"trimf", trimf_, {0, 2, 2}, kTrimf},
                      RejectCase{"trimf", trimf_, {2, 1, 0}, kTrimf},
                      RejectCase{"trapmf", trapmf_, {0, 2, 1, 3}, kTrapmf},
                      RejectCase{"trapmf", trapmf_, {1, 1, 2, 3}, kTrapmf},
                      RejectCase{"trapmf", trapmf_, {0, 1, 2, 2}, kTrapmf},
                      RejectCase{"gaussmf", gaussmf_, {0, 0}, kGauss},
                      RejectCase{"gaussmf", gaussmf_, {0, -0.0}, kGauss},
                      RejectCase{"gauss2mf", gauss2mf_, {0, 0, 1, 1}, kGauss2},
                      RejectCase{"gauss2mf", gauss2mf_, {0, 1, 1, 0}, kGauss2},
                      RejectCase{"gbellmf", gbellmf_, {0, 0, 2}, kBell}));

TEST(ShapeFrame, GradesEveryElementOfAMatrixInPlace) {
  // 3 x 2, column-major; the result may overwrite the points.
  std::vector<double> xy{0, 0.5, 1, 1.5, 2, 0.25};
  // Six elements in all; treating only the first column would leave 1.5, 2 and 0.25 in place, and
  // the first two of these would then show as wrong.
  const int m = 3, n = 2;
  const double p[] = {0, 1, 2};
  int ierr = -1;
  // Input and output are the same pointer, so a point must be read before its grade is stored, and
  // no later element may depend on an earlier point.
  trimf_(xy.data(), &m, &n, p, xy.data(), &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(xy, (std::vector<double>{0, 0.5, 1, 0.5, 0, 0.25}));
}

TEST(ShapeFrame, EmptyOrNegativeSizesWriteNothingButStillSucceed) {
  const double x[] = {1, 1};
  // This row has to pass the checks of every shape in the loop: 0<1<=2<3 covers the ordered ones,
  // and the second and fourth values are nonzero widths.
  const double p[] = {0, 1, 2, 3};
  // Zero and negative sizes are tried in each dimension. A negative size counts as empty, not as
  // an error.
  for (auto [m, n] : {std::pair{0, 2}, {2, 0}, {-1, 2}, {2, -1}}) {
    // constant and linear are not in this list because they follow another rule: they write one
    // value per sample, even with no input columns.
    for (ShapeAbi routine : {trimf_, trapmf_, gaussmf_, gauss2mf_, sigmf_, psigmf_, dsigmf_,
                             gbellmf_, pimf_, smf_, zmf_}) {
      double y[2] = {-7, -7};
      int ierr = -1;
      routine(x, &m, &n, p, y, &ierr);
      EXPECT_EQ(ierr, 0);
      EXPECT_EQ(y[0], -7);
      EXPECT_EQ(y[1], -7);
    }
  }
  // Checked once after all the combinations, since none of them may report anything.
  EXPECT_TRUE(raised_nothing());
}

}  // namespace
}  // namespace ovrin::testing
