/*
 * Drives the membership functions through the host, both under their own names and through mfeval
 * with the type given as text. Successful results are compared with a direct call of the numeric
 * routine or with values worked out by hand. The failure tests separate three sources of error:
 * the host's refusal of counts and kinds, the row test on the parameters, and the numeric
 * routine's own checks, met in that order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

constexpr const char *kRowMessage = "This member function need a row vector parameters.";

// 4 x 3 points, column-major.
Value points() {
  return Value::real(4, 3, {-1, 0, 0.5, 1, 1.2, 1.5, 2, 2.5, 0.1, 0.9, 1.9, 3});
}

// What the numeric routine gives on the same points, for comparison.
std::vector<double> direct_mfeval(const std::string &name, const Value &x,
                                  const std::vector<double> &p) {
  // The points are taken as stored, column by column, and the parameter count comes from the
  // vector. constant and linear give one value for each row, so y has m elements for them and m *
  // n for the others.
  const int m = x.rows(), n = x.cols(), np = static_cast<int>(p.size());
  const bool one_per_row = name == "constant" || name == "linear";
  std::vector<double> y(static_cast<std::size_t>(one_per_row ? m : m * n));
  // Starting from -1 makes the check below fail if the routine never stores a code.
  int ierr = -1;
  // The length of the name travels as a hidden last argument, so it must match the text passed
  // first.
  mfeval_(name.c_str(), x.reals().data(), &m, &n, p.data(), &np, y.data(), &ierr, name.size());
  EXPECT_EQ(ierr, 0) << name;
  EXPECT_TRUE(raised_nothing());
  return y;
}

// A host function and a parameter row that is valid for it.
struct HostFunctionCase {
  std::string name;
  std::vector<double> p;
};

// Found by GoogleTest through argument lookup, so a failing case is reported by its function name.
void PrintTo(const HostFunctionCase &c, std::ostream *os) { *os << c.name; }

class TypeNamedHostFunction : public ::testing::TestWithParam<HostFunctionCase> {};

// Three routes must agree exactly with the direct call: the function's own name, its number, and
// mfeval with the name as text. The shape is checked apart from the values, because reals() is a
// flat vector and would not tell a 4 x 3 result from another shape with 12 elements.
TEST_P(TypeNamedHostFunction, EvaluatesItsOwnTypeByNameAndByNumber) {
  const auto &c = GetParam();
  const Value x = points();
  const bool one_per_row = c.name == "constant" || c.name == "linear";
  const auto expected = direct_mfeval(c.name, x, c.p);

  const auto number = host::Host::function_number(c.name);
  // The number is dereferenced in the loop below, so a missing one has to end the test here.
  ASSERT_TRUE(number.has_value());
  for (const auto &r : {call(c.name, {x, Value::row(c.p)}),
                        test_host().call_number(*number, {x, Value::row(c.p)})}) {
    ASSERT_TRUE(succeeded(r));
    const Value &y = r.output();
    EXPECT_EQ(y.rows(), 4);
    EXPECT_EQ(y.cols(), one_per_row ? 1 : 3);
    EXPECT_EQ(y.reals(), expected);
  }

  const auto via_mfeval = call("mfeval", {x, Value::string(c.name), Value::row(c.p)});
  ASSERT_TRUE(succeeded(via_mfeval));
  EXPECT_EQ(via_mfeval.output().rows(), 4);
  EXPECT_EQ(via_mfeval.output().cols(), one_per_row ? 1 : 3);
  EXPECT_EQ(via_mfeval.output().reals(), expected);
}

// The four linear parameters are one coefficient for each of the three columns of points() plus a
// constant term.
INSTANTIATE_TEST_SUITE_P(
    AllThirteen, TypeNamedHostFunction,
    ::testing::Values(HostFunctionCase{"trimf", {0, 1, 2}},
                      HostFunctionCase{"trapmf", {0, 1, 2, 3}},
                      HostFunctionCase{"gaussmf", {0, 1}},
                      HostFunctionCase{"gauss2mf", {0, 1, 2, 1}},
                      HostFunctionCase{"sigmf", {2, 1}},
                      HostFunctionCase{"psigmf", {2, 0, -2, 2}},
                      HostFunctionCase{"dsigmf", {3, 0, 3, 2}},
                      HostFunctionCase{"gbellmf", {1, 1, 2}},
                      HostFunctionCase{"smf", {0, 2}},
                      HostFunctionCase{"zmf", {0, 2}},
                      HostFunctionCase{"pimf", {0, 1, 2, 3}},
                      HostFunctionCase{"constant", {5}},
                      HostFunctionCase{"linear", {1, 2, 3, 4}}));

TEST(MembershipGateway, ResultsOnTheDocumentedPoints) {
  // The peak is at 1, so 0.5 gives (0.5 - 0) / (1 - 0) = 0.5 and 1.5 gives (2 - 1.5) / (2 - 1) =
  // 0.5; both feet give 0.
  const auto tri = call("trimf", {Value::row({0, 0.5, 1, 1.5, 2}), Value::row({0, 1, 2})});
  ASSERT_TRUE(succeeded(tri));
  EXPECT_EQ(tri.output().reals(), (std::vector<double>{0, 0.5, 1, 0.5, 0}));

  const auto c = call("constant", {points(), Value::scalar(5)});
  ASSERT_TRUE(succeeded(c));
  EXPECT_EQ(c.output(), Value::column({5, 5, 5, 5}));

  // Rows of [1 2 3 4] applied to each sample: x1 + 2 x2 + 3 x3 + 4.
  const auto lin = call("linear", {Value::real(2, 3, {1, 0, 1, 0, 1, 1}), Value::row({1, 2, 3, 4})});
  ASSERT_TRUE(succeeded(lin));
  // The samples are the rows [1 1 1] and [0 0 1]: 1 + 2 + 3 + 4 = 10 and 0 + 0 + 3 + 4 = 7.
  EXPECT_EQ(lin.output(), Value::column({10, 7}));
}

TEST(MembershipGateway, FunctionNumbersOneAndThirteenReachTrimfAndLinear) {
  const Value x = Value::column({0.5, 2});
  const auto r1 = test_host().call_number(1, {x, Value::row({0, 1, 2})});
  ASSERT_TRUE(succeeded(r1));
  EXPECT_EQ(r1.output(), Value::column({0.5, 0}));
  const auto r13 = test_host().call_number(13, {x, Value::row({3, 1})});
  ASSERT_TRUE(succeeded(r13));
  // One column needs two parameters, slope and constant: 3 * 0.5 + 1 = 2.5 and 3 * 2 + 1 = 7.
  EXPECT_EQ(r13.output(), Value::column({2.5, 7}));
}

TEST(MembershipGateway, ParametersMustBeOneRowWhateverTheirLength) {
  // The test looks at the shape alone. A column with the right three values is refused, and so is
  // a 2 x 3 matrix whose column count would suit trimf.
  for (const Value &p : {Value::column({0, 1, 2}), Value::empty(), Value::real(2, 3, {0, 0, 1, 1, 2, 2})}) {
    EXPECT_TRUE(failed_with(call("trimf", {points(), p}), Channel::Scierror, kRowMessage));
    EXPECT_TRUE(failed_with(call("mfeval", {points(), Value::string("trimf"), p}),
                            Channel::Scierror, kRowMessage));
  }
  const auto r = call("trimf", {points(), Value::column({0, 1, 2})});
  // Asserted first because the next line indexes the list.
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].number, 999);
}

TEST(MembershipGateway, RowTestComesBeforeTheTypeName) {
  // Both the type name and the shape are wrong here, so the message shows which test runs first.
  EXPECT_TRUE(failed_with(call("mfeval", {points(), Value::string("nosuch"), Value::column({1, 2})}),
                          Channel::Scierror, kRowMessage));
}

TEST(MembershipGateway, NumericFailuresNameNoOutput) {
  // These parameters are all single rows, so they pass the row test and reach the numeric routine.
  // A wrong count or an unknown type arrives on the Direct channel, while values that break a rule
  // such as a<b<c arrive through Scierror.
  EXPECT_TRUE(failed_with(call("trimf", {points(), Value::row({0, 1})}), Channel::Direct,
                          "trimf need 3 parameters in a row vector."));
  // Points with three columns need four parameters for linear.
  EXPECT_TRUE(failed_with(call("linear", {points(), Value::row({1, 2, 3})}), Channel::Direct,
                          "incorrect number of parameters."));
  EXPECT_TRUE(failed_with(call("mfeval", {points(), Value::string("Gaussmf"), Value::row({0, 1})}),
                          Channel::Direct, "Unknow Member Function Type."));
  EXPECT_TRUE(failed_with(call("mfeval", {points(), Value::string(""), Value::row({0, 1})}),
                          Channel::Direct, "Unknow Member Function Type."));
  EXPECT_TRUE(failed_with(call("trimf", {points(), Value::row({2, 1, 0})}), Channel::Scierror,
                          "Invalid parameters, trimf need [a,b,c] with a<b<c."));
  EXPECT_TRUE(failed_with(call("gbellmf", {points(), Value::row({0, 0, 2})}), Channel::Scierror,
                          "Invalid parameters, gbellmf need [a,b,c] with b<>0."));
}

TEST(MembershipGateway, TypeArgumentIsMatchedByItsLeadingCharacters) {
  const Value x = Value::column({0.5, 1.5});
  // The text is taken as linear although more follows: 2 * 0.5 + 1 = 2 and 2 * 1.5 + 1 = 4.
  const auto r = call("mfeval", {x, Value::string("linear model"), Value::row({2, 1})});
  ASSERT_TRUE(succeeded(r));
  EXPECT_EQ(r.output(), Value::column({2, 4}));
}

TEST(MembershipGateway, EmptyPointsGiveAnEmptyResult) {
  // trimf keeps the 0 x 0 shape of its points, while constant gives one column whatever the column
  // count, hence 0 x 1.
  const auto tri = call("trimf", {Value::empty(), Value::row({0, 1, 2})});
  ASSERT_TRUE(succeeded(tri));
  EXPECT_EQ(tri.output().rows(), 0);
  EXPECT_EQ(tri.output().cols(), 0);
  const auto c = call("constant", {Value::empty(), Value::scalar(5)});
  ASSERT_TRUE(succeeded(c));
  EXPECT_EQ(c.output().rows(), 0);
  EXPECT_EQ(c.output().cols(), 1);
}

TEST(MembershipGateway, TheHostRefusesWrongCountsAndKinds) {
  const Value p = Value::row({0, 1, 2});
  // The first five calls have a wrong number of arguments or outputs; the others have the right
  // counts but an argument of the wrong kind.
  EXPECT_TRUE(refused_by_host(call("trimf", {points()})));
  EXPECT_TRUE(refused_by_host(call("trimf", {points(), p, p})));
  EXPECT_TRUE(refused_by_host(call("trimf", {points(), p}, 2)));
  EXPECT_TRUE(refused_by_host(call("mfeval", {points(), p})));
  EXPECT_TRUE(refused_by_host(call("mfeval", {points(), Value::string("trimf"), p}, 2)));
  EXPECT_TRUE(refused_by_host(call("trimf", {Value::string("x"), p})));
  EXPECT_TRUE(refused_by_host(call("trimf", {points(), Value::string("p")})));
  EXPECT_TRUE(refused_by_host(call("mfeval", {points(), p, p})));
  EXPECT_TRUE(refused_by_host(call("mfeval", {points(), Value::strings(1, 2, {"trimf", "x"}), p})));
  EXPECT_TRUE(refused_by_host(call("trimf", {points(), Value::complex(1, 3, {0, 1, 2}, {0, 0, 1})})));
}

TEST(MembershipGateway, AResultThatDoesNotFitIsRefusedByTheHost) {
  const Value x = Value::real(64, 64, std::vector<double>(64 * 64, 0.5));
  host::Host::set_stack_limit(64 * 64 + 64);  // the points and parameters fit, the result does not
  const auto r = call("trimf", {x, Value::row({0, 1, 2})});
  // The limit belongs to the host class and not to one call, so it is changed back before the
  // result is checked.
  host::Host::set_stack_limit(0);
  EXPECT_TRUE(refused_by_host(r));
}

}  // namespace
}  // namespace ovrin::testing
