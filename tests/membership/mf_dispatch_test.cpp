/*
 * Drives the two dispatching entry points, one taking a type name and one a type code, and
 * compares them with direct calls of the shape routines. A table of types feeds both parameterized
 * tests: first the same points and parameters must give equal results by three routes, then a
 * wrong parameter count must raise the message of that type. The remaining tests cover unknown
 * codes and names, the size rule of the constant type, shape errors raised behind the dispatcher,
 * and the parameter count of the linear type. Outputs start at -7 and error flags at -1, so a
 * value that was not written can be told from a result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "membership/mf_dispatch.h"
#include "membership_test_support.h"
#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

using Routine = decltype(&trimf_);

// Three points (3 x 1) and a parameter row under which the thirteen types
// give thirteen different results, so a type reached by mistake shows.
const std::vector<double> kPoints{1.3, 2.6, 3.5};
// One row serves all the types because each reads only a prefix of it. It is strictly increasing,
// which satisfies a<b<c and a<b<=c<d, and its second and fourth values are nonzero, as the widths
// of gaussmf and gauss2mf must be.
const std::vector<double> kParams{0.5, 2, 3, 4};

struct TypeCase {
  std::string name;
  // Runs from 1 to 13 in the table; 0 and 14 are the first values outside it.
  int code;
  Routine routine;
  int required;  // for a one-column points matrix
  std::string message;
  // Length expected with the message. In the twelve messages that name their type it is the length
  // of the name plus 35, so trimf gives 5 + 35 = 40.
  std::size_t length;
};

// GoogleTest finds this overload through the namespace of TypeCase, so it has to stay beside the
// type; failures then show the type name instead of raw bytes.
void PrintTo(const TypeCase &c, std::ostream *os) { *os << c.name; }

class MembershipType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(MembershipType, NameAndCodeReachTheTypeRoutine) {
  const auto &c = GetParam();
  const int m = 3, n = 1, np = c.required;
  std::vector<double> direct(3, -7), by_name(3, -7), by_code(3, -7);
  int ierr = -1;
  // The direct call is the reference for both dispatchers, so its success is asserted before
  // anything is compared with it.
  c.routine(kPoints.data(), &m, &n, kParams.data(), direct.data(), &ierr);
  ASSERT_EQ(ierr, 0);
  // Reset before each call; otherwise the 0 left by the previous one would hide a routine that
  // never sets the flag.
  ierr = -1;
  // The length of the name travels separately as the last argument, after the error flag.
  mfeval_(c.name.c_str(), kPoints.data(), &m, &n, kParams.data(), &np, by_name.data(), &ierr,
          c.name.size());
  EXPECT_EQ(ierr, 0);
  ierr = -1;
  // No parameter count is passed on this route, so the caller must supply a row long enough for
  // the chosen type.
  mfeval2_(&c.code, kPoints.data(), &m, &n, kParams.data(), by_code.data(), &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(by_name, direct);
  EXPECT_EQ(by_code, direct);
  EXPECT_TRUE(raised_nothing());
}

TEST_P(MembershipType, WrongCountRaisesTheTypeMessageWithItsLength) {
  const auto &c = GetParam();
  const int m = 3, n = 1;
  // One too few, one too many and none at all: the count must match exactly. For constant, which
  // needs 1, this tries 0, 2 and 0 again.
  for (int np : {c.required - 1, c.required + 1, 0}) {
    std::vector<double> y(3, -7);
    int ierr = -1;
    mfeval_(c.name.c_str(), kPoints.data(), &m, &n, kParams.data(), &np, y.data(), &ierr,
            c.name.size());
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(y, std::vector<double>(3, -7)) << "evaluated despite np = " << np;
    EXPECT_TRUE(raised_direct(c.message, c.length)) << "np = " << np;
  }
}

// The required counts hold for a single column of points. That matters for linear, which takes one
// coefficient per column plus a constant term, here 1 + 1 = 2, and whose message therefore names
// no fixed number.
INSTANTIATE_TEST_SUITE_P(
    TypeTable, MembershipType,
    ::testing::Values(
        TypeCase{"trimf", 1, trimf_, 3, "trimf need 3 parameters in a row vector.", 40},
        TypeCase{"trapmf", 2, trapmf_, 4, "trapmf need 4 parameters in a row vector.", 41},
        TypeCase{"gaussmf", 3, gaussmf_, 2, "gaussmf need 2 parameters in a row vector.", 42},
        TypeCase{"gauss2mf", 4, gauss2mf_, 4, "gauss2mf need 4 parameters in a row vector.", 43},
        TypeCase{"sigmf", 5, sigmf_, 2, "sigmf need 2 parameters in a row vector.", 40},
        TypeCase{"psigmf", 6, psigmf_, 4, "psigmf need 4 parameters in a row vector.", 41},
        TypeCase{"dsigmf", 7, dsigmf_, 4, "dsigmf need 4 parameters in a row vector.", 41},
        TypeCase{"gbellmf", 8, gbellmf_, 3, "gbellmf need 3 parameters in a row vector.", 42},
        TypeCase{"pimf", 9, pimf_, 4, "pimf need 4 parameters in a row vector.", 39},
        TypeCase{"smf", 10, smf_, 2, "smf need 2 parameters in a row vector.", 38},
        TypeCase{"zmf", 11, zmf_, 2, "zmf need 2 parameters in a row vector.", 38},
        TypeCase{"constant", 12, constant_, 1, "constant need 1 parameters in a row vector.", 43},
        TypeCase{"linear", 13, linear_, 2, "incorrect number of parameters.", 31}));

TEST(MfevalCode, UnknownCodesRaiseTheUnknownTypeMessage) {
  const int m = 1, n = 1;
  const double x = 1, p[] = {0, 1, 2, 3};
  // The neighbours of the valid range 1 to 13 and a negative code, which must not be used as an
  // index into anything.
  for (int code : {0, 14, -1}) {
    double y = -7;
    int ierr = -1;
    mfeval2_(&code, &x, &m, &n, p, &y, &ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(y, -7);
    EXPECT_TRUE(raised(Channel::Direct, "Unknow Member Function Type.")) << code;
  }
}

TEST(MfevalCode, ConstantFillsMValuesWhateverN) {
  const int code = 12, m = 3, n = 5;
  // The 3 x 5 points are all NaN, so a result computed from them would show. The output holds just
  // m + 1 = 4 values, the last being a guard against a fill of m * n.
  const std::vector<double> x(15, kNaN);
  const double p = 2.5;
  std::vector<double> y(4, -7);
  int ierr = -1;
  mfeval2_(&code, x.data(), &m, &n, &p, y.data(), &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(y, (std::vector<double>{2.5, 2.5, 2.5, -7}));
}

TEST(MfevalName, OnlyALeadingExactTypeNameSelects) {
  const int m = 1, n = 1, np = 3;
  // With trimf [0,1,2] the point 0.5 lies halfway up the left side, so a selected name must give
  // 0.5.
  const double x = 0.5, p[] = {0, 1, 2};
  struct NameCase {
    std::string name;
    bool selects_trimf;
  };
  // Text after the type name is ignored, which also admits names padded with blanks. Case, a
  // leading blank and a shortened name all prevent a match.
  for (const auto &c : {NameCase{"trimf", true}, NameCase{"trimfoo", true},
                        NameCase{"trimf   ", true}, NameCase{"TRIMF", false},
                        NameCase{"Trimf", false}, NameCase{"tri", false}, NameCase{"", false},
                        NameCase{" trimf", false}}) {
    double y = -7;
    int ierr = -1;
    mfeval_(c.name.c_str(), &x, &m, &n, p, &np, &y, &ierr, c.name.size());
    if (c.selects_trimf) {
      EXPECT_EQ(ierr, 0) << '"' << c.name << '"';
      EXPECT_EQ(y, 0.5) << '"' << c.name << '"';
      EXPECT_TRUE(raised_nothing()) << '"' << c.name << '"';
    } else {
      EXPECT_EQ(ierr, 1) << '"' << c.name << '"';
      EXPECT_EQ(y, -7) << '"' << c.name << '"';
      EXPECT_TRUE(raised(Channel::Direct, "Unknow Member Function Type.")) << '"' << c.name << '"';
    }
  }
}

TEST(MfevalName, ShapeFailuresPassThroughUnchanged) {
  const int m = 1, n = 1, np = 3;
  // The count of 3 is right but the order is not, so the dispatcher accepts the call and the
  // failure comes from the shape, on the Scierror channel and not on Direct.
  const double x = 0.5, p[] = {2, 1, 0};
  double y = -7;
  int ierr = -1;
  mfeval_("trimf", &x, &m, &n, p, &np, &y, &ierr, 5);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(y, -7);
  EXPECT_TRUE(raised(Channel::Scierror, "Invalid parameters, trimf need [a,b,c] with a<b<c."));
}

TEST(MfevalName, LinearCountFollowsTheColumnsOfThePoints) {
  // The count is n + 1 for every n, with n counted in 64 bits.
  RecordingSink sink;
  // One sample of three inputs needs 3 + 1 = 4 parameters, and gives 1*1 + 1*2 + 1*3 + 1 = 7.
  const std::vector<double> x{1, 2, 3};
  const std::vector<double> p{1, 1, 1, 1};
  double y = -7;
  EXPECT_TRUE(membership::evaluate_by_name("linear", x.data(), 1, 3, p.data(), 4, &y, sink));
  EXPECT_EQ(y, 7);
  EXPECT_FALSE(membership::evaluate_by_name("linear", x.data(), 1, 3, p.data(), 3, &y, sink));
  // The sink keeps each report, so this also shows that the refusal is raised once and that the
  // successful call before it raised nothing.
  EXPECT_EQ(sink.texts, std::vector<std::string>{"incorrect number of parameters."});
  EXPECT_TRUE(sink.codes.empty());
}

}  // namespace
}  // namespace ovrin::testing
