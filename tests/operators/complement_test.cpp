/*
 * Calls complement_ and complement2_ directly and checks the values, the error flag and the raised
 * message together. The complement_of helpers turn vectors into the pointer arguments and return
 * an Outcome whose y started out as kUnwritten, so a test can tell a written element from an
 * untouched one. Successful results are compared by tolerance or by bits. Failing calls are
 * followed by a check of the message they raised.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kUnwritten = -7.0;

struct Outcome {
  std::vector<double> y;
  int ierr;
};

// complement_ on an m x n matrix, y prefilled so untouched elements show.
Outcome complement_of(const char *name, const std::vector<double> &x, int m, int n,
                      std::vector<double> p, int np) {
  // ierr starts at -1, which is neither the success value 0 nor the failure value 1, so a call
  // that leaves it unset fails the test.
  Outcome r{std::vector<double>(x.size(), kUnwritten), -1};
  // The padding gives p.data() a readable element when no parameter is passed. np is not adjusted,
  // so the routine is still told the count the caller chose.
  if (p.empty()) p.push_back(0.0);
  complement_(name, x.data(), &m, &n, p.data(), &np, r.y.data(), &r.ierr, std::strlen(name));
  return r;
}

Outcome complement_of(const char *name, const std::vector<double> &x, std::vector<double> p = {},
                      int np = -1) {
  // A negative np means "as many as p holds". This has to be settled before p is moved from in the
  // next statement.
  if (np < 0) np = static_cast<int>(p.size());
  return complement_of(name, x, static_cast<int>(x.size()), 1, std::move(p), np);
}

// Stricter than == on doubles: 0.0 and -0.0 differ, while two NaN with the same bits match.
bool same_bits(const std::vector<double> &a, const std::vector<double> &b) {
  return a.size() == b.size() &&
         std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

const std::vector<double> kGrades{0.0, 0.1, 0.25, 1.0 / 3.0, 0.5, 0.6, 0.75, 0.9, 1.0};

struct ValueCase {
  const char *name;
  std::vector<double> p;
  double x;
  double expected;
};

// Sugeno is (1 - x) / (1 + lambda x): 0.5 / 1.5 = 1/3 for lambda = 1, and 0.5 / 0.75 = 2/3 for
// lambda = -0.5.
TEST(Complement, GradesOfEachClass) {
  const ValueCase cases[] = {
      {"one", {}, 0.2, 0.8},
      {"one", {}, 1.5, -0.5},          // no range check
      {"yager", {2.0}, 0.6, 0.8},      // (1 - 0.36)^(1/2)
      {"yager", {0.5}, 0.25, 0.25},    // (1 - 0.5)^2
      {"sugeno", {1.0}, 0.5, 1.0 / 3.0},
      {"sugeno", {-0.5}, 0.5, 2.0 / 3.0},
      {"sugeno", {kNaN}, 0.5, kNaN},   // a NaN parameter passes both checks
      {"yager", {kNaN}, 0.5, kNaN},
  };
  for (const auto &c : cases) {
    const auto r = complement_of(c.name, {c.x}, c.p);
    ASSERT_EQ(r.ierr, 0) << c.name;
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(r.y[0])) << c.name;
    else
      EXPECT_NEAR(r.y[0], c.expected, 1e-15) << c.name << " " << c.x;
  }
  EXPECT_TRUE(raised_nothing());
}

// With w = 1 the powers change nothing, and with lambda = 0 the divisor is 1, so equality to the
// bit can be asked for.
TEST(Complement, YagerWithW1AndSugenoWithLambda0AreTheStandardComplement) {
  const auto standard = complement_of("one", kGrades);
  EXPECT_TRUE(same_bits(complement_of("yager", kGrades, {1.0}).y, standard.y));
  EXPECT_TRUE(same_bits(complement_of("sugeno", kGrades, {0.0}).y, standard.y));
  // The parameter count and p are ignored by "one".
  EXPECT_TRUE(same_bits(complement_of("one", kGrades, {9.0}, 5).y, standard.y));
  EXPECT_TRUE(raised_nothing());
}

TEST(Complement, InPlaceGivesTheSameAsSeparateArrays) {
  const std::pair<const char *, double> classes[] = {{"one", 0.0}, {"yager", 2.5}, {"sugeno", 3.0}};
  for (const auto &[name, parameter] : classes) {
    const auto separate = complement_of(name, kGrades, {parameter});
    std::vector<double> xy = kGrades;
    // The nine grades go in as 3 x 3 here and as 9 x 1 in complement_of, so the match also shows
    // that the shape does not affect the values.
    const int m = 3, n = 3, np = 1;
    int ierr = -1;
    complement_(name, xy.data(), &m, &n, &parameter, &np, xy.data(), &ierr, std::strlen(name));
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(same_bits(xy, separate.y)) << name;
  }
}

TEST(Complement, NameSelectsByItsLeadingCharacters) {
  for (const char *name : {"one ", "oneself", "yagerx", "sugeno2"})
    EXPECT_EQ(complement_of(name, {0.5}, {2.0}).ierr, 0) << name;
  EXPECT_TRUE(raised_nothing());
  // Truncated names, another case, the empty name and a name that departs at its second letter are
  // refused, although the parameter 2.0 would suit yager and sugeno.
  for (const char *name : {"on", "yage", "sugen", "One", "", "yoger"}) {
    const auto r = complement_of(name, {0.5}, {2.0});
    EXPECT_EQ(r.ierr, 1) << name;
    EXPECT_EQ(r.y[0], kUnwritten);
    EXPECT_TRUE(raised(Channel::Direct, "Unknow complement class.")) << name;
  }
}

// np is stored apart from p, and length is the character count of message, which is matched letter
// for letter.
struct FailureCase {
  const char *name;
  std::vector<double> p;
  int np;
  std::string message;
  std::size_t length;
};

TEST(Complement, ParameterFailuresLeaveYUntouched) {
  const FailureCase cases[] = {
      {"yager", {2.0, 3.0}, 2, "yagger complement class need 1 parameter.", 41},  // count first
      {"yager", {}, 0, "yagger complement class need 1 parameter.", 41},
      {"yager", {0.0}, 1, "yagger complenent class need parameter>0.", 41},
      {"yager", {-1.0}, 1, "yagger complenent class need parameter>0.", 41},
      {"sugeno", {0.5, 0.5}, 2, "sugeno complement class need 1 parameter.", 41},
      {"sugeno", {-1.0}, 1, "sugeno complenent class need parameter>-1.", 42},
      {"sugeno", {-3.0}, 1, "sugeno complenent class need parameter>-1.", 42},
  };
  for (const auto &c : cases) {
    const auto r = complement_of(c.name, {0.5, 0.2}, c.p, c.np);
    EXPECT_EQ(r.ierr, 1);
    EXPECT_EQ(r.y, (std::vector<double>{kUnwritten, kUnwritten})) << c.message;
    EXPECT_TRUE(raised_direct(c.message, c.length));
    // An empty matrix is still checked.
    EXPECT_EQ(complement_of(c.name, {}, 0, 3, c.p, c.np).ierr, 1);
    EXPECT_TRUE(raised_direct(c.message, c.length));
  }
}

TEST(Complement, SugenoPoleStopsAfterTheElementsBeforeIt) {
  // lambda = -0.5 and the grade 2 give 1 + lambda x = 0.
  const auto r = complement_of("sugeno", {0.5, 2.0, 0.2}, {-0.5});
  EXPECT_EQ(r.ierr, 1);
  EXPECT_DOUBLE_EQ(r.y[0], 0.5 / 0.75);
  // The pole is found before its own element is written, so y[1] keeps the prefill as well as
  // y[2].
  EXPECT_EQ(r.y[1], kUnwritten);
  EXPECT_EQ(r.y[2], kUnwritten);
  const std::string text = "UNKNOW VALUE IN SUGENO COMPLEMENT (DUE PARAMETER AND INPUT)";
  ASSERT_EQ(text.size(), 59u);
  EXPECT_TRUE(raised(Channel::Direct, text));
}

TEST(Complement, EmptyMatrixWritesNothing) {
  for (auto [m, n] : {std::pair{0, 3}, {3, 0}, {0, 0}}) {
    // x holds one grade although the matrix is empty. That gives y one element in which a stray
    // write would show.
    const auto r = complement_of("sugeno", {1.0}, m, n, {0.5}, 1);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.y[0], kUnwritten);
  }
  EXPECT_TRUE(raised_nothing());
}

TEST(Complement2, CodesForwardWithTheClassParameterCount) {
  const std::pair<int, const char *> codes[] = {{0, "one"}, {1, "yager"}, {2, "sugeno"}};
  const double p = 2.0;
  for (const auto &[code, name] : codes) {
    std::vector<double> y(kGrades.size(), kUnwritten);
    const int m = static_cast<int>(kGrades.size()), n = 1;
    int ierr = -1;
    // No parameter count is passed: complement2_ derives it from the code, so the same p can be
    // handed to all three classes.
    complement2_(&code, kGrades.data(), &m, &n, &p, y.data(), &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(same_bits(y, complement_of(name, kGrades, {p}).y)) << name;
  }
  EXPECT_TRUE(raised_nothing());
  for (int code : {3, -1}) {
    double y = kUnwritten;
    const int m = 1, n = 1;
    int ierr = -1;
    // &p doubles as the 1 x 1 input, since the unknown code is refused before a result is stored.
    complement2_(&code, &p, &m, &n, &p, &y, &ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(y, kUnwritten);
    EXPECT_TRUE(raised(Channel::Direct, "Unknow complement class.")) << code;
  }
}

}  // namespace
}  // namespace ovrin::testing
