/*
 * Exercises complement, tnorm and snorm through the host, from the shape and values of their
 * results to each way a call can fail. complement works element by element and keeps the shape of
 * its input, while the two norms reduce each row to one value and return a column. The failure
 * cases separate refusals by the host, the gateway's test for a row of parameters, and the checks
 * of the class and its values made after that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

// Rows [0.2 0.5 0.9; 0.7 0.1 0.4; 1 0.3 0.6; 0 0.8 0.5].
const Value kGrades = Value::real(4, 3, {0.2, 0.7, 1, 0, 0.5, 0.1, 0.3, 0.8, 0.9, 0.4, 0.6, 0.5});

// Applies f in stored order and reuses the shape of kGrades, so element k of the result belongs to
// element k of the input. Lambdas can be passed only while they capture nothing, since f is a
// plain function pointer.
Value map_grades(double (*f)(double)) {
  std::vector<double> y;
  for (double g : kGrades.reals()) y.push_back(f(g));
  return Value::real(kGrades.rows(), kGrades.cols(), y);
}

// A call that must succeed; args[1] has to be the class name, because the failure text prints it.
struct SuccessCase {
  const char *function;
  std::vector<Value> args;
  Value expected;
};

TEST(OperatorGateways, ReturnTheOperatorResultInTheRightShape) {
  // The yager complement with parameter 1 reduces to 1 - g as well, which is why it shares this
  // expected value.
  const Value standard = map_grades([](double g) { return 1.0 - g; });
  // The norms are worked out row by row: the first row 0.2, 0.5, 0.9 gives 0.2 for min, 0.9 for
  // max and the plain product 0.09 for dubois with parameter 1. The yager s-norm with parameter 1
  // adds the grades, 0.2 + 0.3 = 0.5.
  const SuccessCase cases[] = {
      {"complement", {kGrades, Value::string("one")}, standard},
      // A third argument is not read for a class without parameters.
      {"complement", {kGrades, Value::string("one"), Value::scalar(7)}, standard},
      {"complement", {kGrades, Value::string("one"), Value::string("ignored")}, standard},
      {"complement", {kGrades, Value::string("sugeno"), Value::scalar(1)},
       map_grades([](double g) { return (1.0 - g) / (g + 1.0); })},
      {"complement", {kGrades, Value::string("yager"), Value::row({1})}, standard},
      {"tnorm", {kGrades, Value::string("min")}, Value::column({0.2, 0.1, 0.3, 0})},
      {"snorm", {kGrades, Value::string("max")}, Value::column({0.9, 0.7, 1, 0.8})},
      {"tnorm", {kGrades, Value::string("dprod"), Value::scalar(3)}, Value::column({0, 0, 0, 0})},
      {"tnorm", {kGrades, Value::string("dubois"), Value::scalar(1)},
       Value::column({0.2 * 0.5 * 0.9, 0.7 * 0.1 * 0.4, 1 * 0.3 * 0.6, 0})},
      {"snorm", {Value::row({0.2, 0.3}), Value::string("yager"), Value::scalar(1)},
       Value::column({0.5})},
  };
  for (const auto &c : cases) {
    const auto r = call(c.function, c.args);
    ASSERT_TRUE(succeeded(r)) << c.function << " " << c.args[1].texts()[0];
    const Value &y = r.output();
    // The shapes must agree before the loop, which indexes both vectors with the same k.
    ASSERT_EQ(y.rows(), c.expected.rows());
    ASSERT_EQ(y.cols(), c.expected.cols());
    // The expected values come from separate arithmetic that may round differently in the last
    // bit, so a small tolerance is allowed.
    for (std::size_t k = 0; k < y.reals().size(); ++k)
      EXPECT_NEAR(y.reals()[k], c.expected.reals()[k], 1e-15)
          << c.function << " " << c.args[1].texts()[0] << " element " << k;
  }
}

TEST(OperatorGateways, OneColumnComesBackUnchangedFromEveryNorm) {
  // With one grade in each row there is nothing to combine. The end values 0 and 1 are included
  // because a norm could treat them specially.
  const Value column = Value::column({0.3, 0.9, 0.0, 1.0});
  // Both lists must keep the same length: the conditional in the loop below yields an array only
  // when its two operands have the same array type.
  const char *const tnorms[] = {"dubois", "yager", "dprod", "eprod", "aprod", "min"};
  const char *const snorms[] = {"dubois", "yager", "dsum", "esum", "asum", "max"};
  for (const char *function : {"tnorm", "snorm"})
    for (const char *name : std::string(function) == "tnorm" ? tnorms : snorms) {
      // 0.5 is valid for each class that reads a parameter, lying within 0 to 1 for dubois and
      // above 0 for yager; the other classes do not read it.
      const auto r = call(function, {column, Value::string(name), Value::scalar(0.5)});
      ASSERT_TRUE(succeeded(r)) << function << " " << name;
      EXPECT_EQ(r.output(), column) << function << " " << name;
    }
}

TEST(OperatorGateways, RoutedByTheirFunctionNumbers) {
  // 1 - 0.25 = 0.75, which number 15 must give as complement.
  EXPECT_EQ(test_host().call_number(15, {Value::row({0.25}), Value::string("one")}).output(),
            Value::scalar(0.75));
  EXPECT_EQ(test_host().call_number(16, {Value::row({0.2, 0.5}), Value::string("max")}).output(),
            Value::scalar(0.5));
  // The same arguments succeed under number 16, so the t-norm message shows that 17 reaches the
  // other norm. at(0) throws if no message was raised.
  EXPECT_EQ(test_host().call_number(17, {Value::row({0.2, 0.5}), Value::string("max")}).messages.at(0).text,
            "Unknow t-norm class.");
}

// A call that must fail, with the channel and text it has to raise; args[1] is again the class
// name.
struct FailureCase {
  const char *function;
  std::vector<Value> args;
  Channel channel;
  std::string message;
};

TEST(OperatorGateways, EachFailureRaisesOneMessageAndNamesNoOutput) {
  const std::string complement_row = "This complement class need a row vector of parameters.";
  const std::string tnorm_row = "This t-norm class need a row vector of parameters.";
  const std::string snorm_row = "This s-norm class need a row vector of parameters.";
  // A missing, empty or column parameter fails the row test and is reported through Scierror. A 1
  // x 0 matrix counts as a row, so it gets past that test and fails on the number of parameters
  // instead. Range errors come later still: -0.5 is a valid sugeno parameter, but with the grade 2
  // the divisor 1 + (-0.5) * 2 is 0. Likewise 0 is a valid dubois parameter and fails only
  // together with two zero grades.
  const FailureCase cases[] = {
      {"complement", {kGrades, Value::string("yager")}, Channel::Scierror, complement_row},
      {"complement", {kGrades, Value::string("yager"), Value::column({2, 3})}, Channel::Scierror,
       complement_row},
      {"complement", {kGrades, Value::string("sugeno"), Value::empty()}, Channel::Scierror,
       complement_row},
      {"complement", {kGrades, Value::string("yager"), Value::row({2, 3})}, Channel::Direct,
       "yagger complement class need 1 parameter."},
      {"complement", {kGrades, Value::string("sugeno"), Value::scalar(-1)}, Channel::Direct,
       "sugeno complenent class need parameter>-1."},
      {"complement", {kGrades, Value::string("on")}, Channel::Direct, "Unknow complement class."},
      {"complement", {Value::row({2}), Value::string("sugeno"), Value::scalar(-0.5)},
       Channel::Direct, "UNKNOW VALUE IN SUGENO COMPLEMENT (DUE PARAMETER AND INPUT)"},
      {"tnorm", {kGrades, Value::string("dubois")}, Channel::Scierror, tnorm_row},
      {"tnorm", {kGrades, Value::string("yager"), Value::real(1, 0, {})}, Channel::Direct,
       "yagger t-norm class need 1 parameter."},
      {"tnorm", {kGrades, Value::string("dubois"), Value::scalar(1.5)}, Channel::Direct,
       "dubois t-norm class need 0<=parameter<=1."},
      {"tnorm", {kGrades, Value::string("average")}, Channel::Direct, "Unknow t-norm class."},
      {"tnorm", {Value::row({0, 0}), Value::string("dubois"), Value::scalar(0)}, Channel::Direct,
       "UNKNOW VALUE IN DUBOIS TNORM CLASS DUE INPUT AND PARAMETER"},
      {"snorm", {kGrades, Value::string("yager"), Value::empty()}, Channel::Scierror, snorm_row},
      {"snorm", {kGrades, Value::string("dubois"), Value::column({0.5, 0.5})}, Channel::Scierror,
       snorm_row},
      {"snorm", {kGrades, Value::string("yager"), Value::scalar(0)}, Channel::Direct,
       "yagger s-norm class need parameter>0."},
      {"snorm", {kGrades, Value::string("min")}, Channel::Direct, "Unknow s-norm class."},
  };
  for (const auto &c : cases) {
    EXPECT_TRUE(failed_with(call(c.function, c.args), c.channel, c.message))
        << c.function << " " << c.args[1].texts()[0];
  }
}

TEST(OperatorGateways, WrongCountsAndKindsAreRefusedByTheHost) {
  // yager is a class of all three functions and takes one parameter, so one table of calls serves
  // them all.
  const Value name = Value::string("yager");
  for (const char *function : {"complement", "tnorm", "snorm"}) {
    // Two or three arguments are accepted, so the first two calls fall just outside the range. The
    // rest have three arguments with one of the wrong kind; a string matrix does not pass for a
    // class name.
    const std::vector<std::vector<Value>> wrong_arguments = {
        {kGrades},
        {kGrades, name, Value::scalar(2), Value::scalar(2)},
        {Value::string("x"), name, Value::scalar(2)},
        {kGrades, Value::scalar(1), Value::scalar(2)},
        {kGrades, Value::strings(1, 2, {"yager", "one"}), Value::scalar(2)},
        {kGrades, name, Value::string("2")},
    };
    for (const auto &args : wrong_arguments)
      EXPECT_TRUE(refused_by_host(call(function, args))) << function << " " << args.size();
    // Counts and kinds of the arguments are right here, which leaves the two requested outputs as
    // the reason.
    EXPECT_TRUE(refused_by_host(call(function, {kGrades, name, Value::scalar(2)}, 2))) << function;
  }
}

}  // namespace
}  // namespace ovrin::testing
