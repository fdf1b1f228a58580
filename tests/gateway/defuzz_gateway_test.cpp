/*
 * Calls defuzzm through the host and checks its crisp value, its own error messages and the host's
 * refusals. The failure tables also fix the order of the checks: argument kinds first, then the
 * row counts, then the single-column shape, then the numeric routine. Shape errors arrive on the
 * Scierror channel, while errors from the computation arrive on the Direct one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

TEST(DefuzzGateway, ReturnsTheCrispValueAsOneByOne) {
  // The grades are symmetric about 2, so the centroid is 2.
  const auto r = call("defuzzm", {Value::column({1, 2, 3}), Value::column({0, 1, 0}),
                                  Value::string("centroide")});
  ASSERT_TRUE(succeeded(r));
  EXPECT_EQ(r.output(), Value::scalar(2));

  // The top grade 1 is shared by the points 2 and 3, and lom picks the larger. The trailing x in
  // the name does not keep it from being recognised.
  const auto lom = call("defuzzm", {Value::column({1, 2, 3, 4}), Value::column({0, 1, 1, 0}),
                                    Value::string("lomx")});
  ASSERT_TRUE(succeeded(lom));
  EXPECT_EQ(lom.output(), Value::scalar(3));

  // One point is a 1 x 1 matrix, which is a column.
  const auto single = call("defuzzm", {Value::scalar(5), Value::scalar(0.5), Value::string("som")});
  ASSERT_TRUE(succeeded(single));
  EXPECT_EQ(single.output(), Value::scalar(5));
}

// One refused call, with the channel and the exact text expected from it.
struct FailureCase {
  std::vector<Value> args;
  Channel channel;
  std::string message;
};

TEST(DefuzzGateway, EachFailureRaisesOneMessageAndNamesNoOutput) {
  const std::string size = "Column vector must have the same size!";
  const std::string column = "The first two parameters must be a column vector";
  // Row counts are compared before the column test. Two rows of three both have 1 row, so they
  // pass the size test and fail as columns, while a row against a column has 1 against 3 rows and
  // gets the size message. Two 0 x 1 inputs pass both tests and fail only on their area. "Mom"
  // fails because the method name is case-sensitive.
  const FailureCase cases[] = {
      {{Value::row({1, 2, 3}), Value::row({0, 1, 0}), Value::string("mom")}, Channel::Scierror,
       column},
      {{Value::column({1, 2, 3}), Value::column({0, 1}), Value::string("mom")}, Channel::Scierror,
       size},
      // The row test comes first.
      {{Value::row({1, 2, 3}), Value::column({0, 1, 0}), Value::string("mom")}, Channel::Scierror,
       size},
      {{Value::empty(), Value::empty(), Value::string("mom")}, Channel::Scierror, column},
      {{Value::real(3, 2, {1, 2, 3, 4, 5, 6}), Value::real(3, 2, {0, 1, 0, 0, 1, 0}),
        Value::string("mom")},
       Channel::Scierror, column},
      {{Value::column({1, 2, 3}), Value::real(3, 2, {0, 1, 0, 0, 1, 0}), Value::string("mom")},
       Channel::Scierror, column},
      {{Value::column({1, 2}), Value::column({0, 0}), Value::string("bisector")}, Channel::Direct,
       "Total area is cero."},
      // Columns without a single point have no area either.
      {{Value::real(0, 1, {}), Value::real(0, 1, {}), Value::string("lom")}, Channel::Direct,
       "Total area is cero."},
      {{Value::column({1, 2}), Value::column({0, 1}), Value::string("Mom")}, Channel::Direct,
       "Unknow method."},
  };
  for (const auto &c : cases)
    EXPECT_TRUE(failed_with(call("defuzzm", c.args), c.channel, c.message)) << c.message;
}

TEST(DefuzzGateway, WrongCountsAndKindsAreRefusedByTheHost) {
  const Value x = Value::column({1, 2, 3}), mu = Value::column({0, 1, 0});
  const Value method = Value::string("mom");
  const std::vector<std::vector<Value>> wrong_arguments = {
      {x, mu},
      {x, mu, method, method},
      {Value::string("x"), mu, method},
      {x, Value::string("mu"), method},
      {x, mu, Value::scalar(2)},
      // The fetches come before the shape checks.
      {Value::row({1, 2}), mu, Value::scalar(2)},
  };
  for (const auto &args : wrong_arguments)
    EXPECT_TRUE(refused_by_host(call("defuzzm", args))) << args.size();
  // The arguments are acceptable here, so the refusal comes from asking for two outputs.
  EXPECT_TRUE(refused_by_host(call("defuzzm", {x, mu, method}, 2)));
}

}  // namespace
}  // namespace ovrin::testing
