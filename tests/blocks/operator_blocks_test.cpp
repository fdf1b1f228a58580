// The membership, complement, t-norm and s-norm blocks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "blocks/block_call.h"
#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

// Builds block calls in memory, runs a routine on them and compares the outputs, the flag and the
// raised message. A BlockCall carries the class or type code, the real parameters, the inputs, the
// outputs and the flag, which is 1 when left out. Outputs are often filled beforehand with this
// value, which no expected result equals, so a slot the block skipped can be told from one it set
// to zero. Membership and norm blocks act on flag 1 only, while the complement block computes
// whatever the flag.
constexpr double kUntouched = -5.0;

// ---- smfeval ------------------------------------------------------------------

TEST(MembershipBlock, GradesEachInputOnFlagOneOnly) {
  // Code 1 is trimf with corners 0, 1, 2: 0.5 lies halfway up the rising side and grades 0.5, 1 is
  // the peak, and 3 lies outside and grades 0.
  BlockCall block({1}, {0, 1, 2}, {0.5, 1, 3}, {kUntouched, kUntouched, kUntouched}, 1);
  block.run(smfeval_);
  EXPECT_EQ(block.y, (std::vector<double>{0.5, 1, 0}));
  EXPECT_TRUE(raised_nothing());

  // The same call is reused, so y is refilled before each run; otherwise the grades left by the
  // flag 1 run would still be there.
  for (int flag : {0, 2, -1}) {
    block.flag = flag;
    block.y.assign(3, kUntouched);
    block.run(smfeval_);
    EXPECT_EQ(block.y, std::vector<double>(3, kUntouched)) << "flag " << flag;
    EXPECT_EQ(block.flag, flag);
  }
}

// The code goes into ipar and nrpar is the length of the rpar built for the call; the message must
// match what the type raises on the direct channel.
struct ShortParametersCase {
  int code;
  int nrpar;
  std::string message;
};

void PrintTo(const ShortParametersCase &c, std::ostream *os) {
  *os << "code " << c.code << " with " << c.nrpar << " parameters";
}

class MembershipBlockParametersTest : public ::testing::TestWithParam<ShortParametersCase> {};

// Fewer real parameters than the type reads on a column of points: the
// type's count message, rpar never read (here it is empty) and y untouched.
TEST_P(MembershipBlockParametersTest, RefusesTooFewParametersWithoutReadingThem) {
  const auto c = GetParam();
  // Only the length matters here, since the call must be refused on the count; nrpar 0 gives an
  // empty vector.
  std::vector<double> too_few(static_cast<std::size_t>(c.nrpar), 0.5);
  BlockCall block({c.code}, too_few, {0.5, 0.7}, {kUntouched, kUntouched});
  block.run(smfeval_);
  EXPECT_TRUE(raised(Channel::Direct, c.message));
  EXPECT_EQ(block.y, std::vector<double>(2, kUntouched));
  EXPECT_EQ(block.flag, 1);
}

// Code 13 has no fixed count: on one column it needs two coefficients, so one is already too few
// and its message names no number.
INSTANTIATE_TEST_SUITE_P(
    Types, MembershipBlockParametersTest,
    ::testing::Values(ShortParametersCase{1, 2, "trimf need 3 parameters in a row vector."},
                      ShortParametersCase{2, 0, "trapmf need 4 parameters in a row vector."},
                      ShortParametersCase{4, 3, "gauss2mf need 4 parameters in a row vector."},
                      ShortParametersCase{12, 0, "constant need 1 parameters in a row vector."},
                      ShortParametersCase{13, 1, "incorrect number of parameters."}),
    [](const auto &p) {
      // Test names must be unique within the suite and hold only letters, digits and underscores;
      // the codes differ, so they keep the names apart.
      return "code" + std::to_string(p.param.code) + "_nrpar" + std::to_string(p.param.nrpar);
    });

TEST(MembershipBlock, AcceptsEnoughOrMoreParametersAndReportsUnknownCodes) {
  // linear on one column reads two coefficients: 2 u + 1.
  BlockCall linear({13}, {2, 1}, {0.5, 3}, {0, 0});
  // 2 * 0.5 + 1 = 2 and 2 * 3 + 1 = 7.
  linear.run(smfeval_);
  EXPECT_EQ(linear.y, (std::vector<double>{2, 7}));

  // Extra parameters are not a fault: the type reads the first ones.
  BlockCall trimf({1}, {0, 1, 2, 99}, {0.5}, {0});
  trimf.run(smfeval_);
  EXPECT_EQ(trimf.y, std::vector<double>{0.5});
  EXPECT_TRUE(raised_nothing());

  // These codes lie just outside the range 1 to 13 that the other cases draw from.
  for (int code : {0, 14}) {
    BlockCall unknown({code}, {}, {0.5}, {kUntouched});
    unknown.run(smfeval_);
    EXPECT_TRUE(raised(Channel::Direct, "Unknow Member Function Type.")) << code;
    EXPECT_EQ(unknown.y, std::vector<double>{kUntouched});
    EXPECT_EQ(unknown.flag, 1);
  }

  // An invalid shape raises its coded message; the block goes on.
  BlockCall invalid({1}, {2, 1, 0}, {0.5}, {0});
  // The count is right but 2, 1, 0 breaks a<b<c. This message arrives on the Scierror channel,
  // unlike the count and code messages above, and the value left in y is not checked.
  invalid.run(smfeval_);
  EXPECT_TRUE(raised(Channel::Scierror, "Invalid parameters, trimf need [a,b,c] with a<b<c."));
  EXPECT_EQ(invalid.flag, 1);
}

// ---- scomplement -------------------------------------------------------------------

TEST(ComplementBlock, ComputesOnEveryCallWhateverTheFlag) {
  // Class 0 is 1 - u, so 0.25, 1, 0 become 0.75, 0, 1. The starting 9s must be overwritten under
  // flags 0 and 2 as well.
  for (int flag : {1, 0, 2}) {
    BlockCall block({0}, {}, {0.25, 1, 0}, {9, 9, 9}, flag);
    block.run(scomplement_);
    EXPECT_EQ(block.y, (std::vector<double>{0.75, 0, 1})) << "flag " << flag;
  }
  // (1 - 0.5) / (1 + 1 * 0.5), written as the same quotient so that exact comparison holds.
  BlockCall sugeno({2}, {1.0}, {0.5}, {9}, 0);
  sugeno.run(scomplement_);
  EXPECT_EQ(sugeno.y, std::vector<double>{0.5 / 1.5});
  EXPECT_TRUE(raised_nothing());
}

TEST(ComplementBlock, ChecksTheBlockParameterCountOnEveryCall) {
  for (int flag : {1, 0}) {
    BlockCall block({1}, {}, {0.5}, {kUntouched}, flag);
    block.run(scomplement_);
    EXPECT_TRUE(raised(Channel::Direct, "yagger complement class need 1 parameter."));
    EXPECT_EQ(block.y, std::vector<double>{kUntouched});
    EXPECT_EQ(block.flag, flag);
  }
}

TEST(ComplementBlock, UnknownClassZeroesOnlyTheFirstOutput) {
  // The distinct starting values show that the second and third outputs keep their own contents.
  BlockCall block({7}, {}, {0.1, 0.2, 0.3}, {4, 5, 6});
  block.run(scomplement_);
  EXPECT_EQ(block.y, (std::vector<double>{0, 5, 6}));
  EXPECT_TRUE(raised_nothing());
}

// ---- stnorm and ssnorm ----------------------------------------------------------------

struct NormBlockCase {
  // Becomes the test name suffix, so it must be unique and free of spaces and punctuation.
  std::string name;
  BlockRoutine routine;
  int code;
  std::vector<double> rpar;
  std::vector<double> u;
  double expected;
};

void PrintTo(const NormBlockCase &c, std::ostream *os) { *os << c.name; }

class NormBlockTest : public ::testing::TestWithParam<NormBlockCase> {};

// The inputs form one row: the block folds u(1), u(2), ... into y(1).
TEST_P(NormBlockTest, FoldsAllInputsIntoTheFirstOutput) {
  const auto c = GetParam();
  BlockCall block({c.code}, c.rpar, c.u, {kUntouched, kUntouched});
  // y has two slots but the block is told of one; the second is a guard against writing past ny.
  block.ny = 1;
  block.run(c.routine);
  EXPECT_TRUE(raised_nothing());
  EXPECT_EQ(block.y[0], c.expected);
  EXPECT_EQ(block.y[1], kUntouched);
}

std::vector<NormBlockCase> norm_block_cases() {
  std::vector<NormBlockCase> cases = {
      {"TMin", stnorm_, 5, {}, {0.7, 0.2, 0.9}, 0.2},
      {"TProduct", stnorm_, 4, {}, {0.5, 0.5, 0.5}, 0.125},
      {"SMax", ssnorm_, 5, {}, {0.7, 0.2, 0.9}, 0.9},
      {"SSum", ssnorm_, 4, {}, {0.5, 0.5}, 0.75},
      // Without input: the neutral element, the parameter still checked.
      {"TNoInput", stnorm_, 0, {0.5}, {}, 1.0},
      {"SNoInput", ssnorm_, 1, {2.0}, {}, 0.0},
  };
  // A single input comes out unchanged under every class.
  const std::vector<std::vector<double>> parameters = {{0.5}, {2.0}, {}, {}, {}, {}};
  // The code indexes the parameter list: classes 0 and 1 get one valid parameter, classes 2 to 5
  // none. The result is compared exactly, so even a rounding error on the single 0.3 would fail.
  for (int code = 0; code < 6; ++code) {
    const std::string suffix = std::to_string(code);
    cases.push_back({"TSingle" + suffix, stnorm_, code, parameters[code], {0.3}, 0.3});
    cases.push_back({"SSingle" + suffix, ssnorm_, code, parameters[code], {0.3}, 0.3});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Classes, NormBlockTest, ::testing::ValuesIn(norm_block_cases()),
                         [](const auto &test) { return test.param.name; });

TEST(NormBlocks, ActOnFlagOneOnlyAndZeroTheOutputForUnknownCodes) {
  for (BlockRoutine routine : {stnorm_, ssnorm_}) {
    BlockCall block({9}, {}, {0.4, 0.6}, {kUntouched}, 0);
    block.run(routine);
    EXPECT_EQ(block.y[0], kUntouched);
    block.flag = 1;
    block.run(routine);
    EXPECT_EQ(block.y[0], 0.0);
    // Code 5 is valid, and acting on it would give 0.4 or 0.6. The 0 from the previous run must
    // stay, because the flag is 0 again.
    block.ipar = {5};
    block.flag = 0;
    block.run(routine);
    EXPECT_EQ(block.y[0], 0.0);
    EXPECT_TRUE(raised_nothing());
  }
}

TEST(NormBlocks, RaiseTheOperatorMessageAndLeaveTheFlag) {
  struct Case {
    BlockRoutine routine;
    int code;
    std::vector<double> rpar;
    std::string message;
  };
  // The norm blocks want the exact count, so two parameters are refused just like none, whereas
  // membership types accept extras. The value cases sit outside the bounds: 2.0 exceeds 1, and 0.0
  // fails the strict parameter>0.
  const std::vector<Case> cases = {
      {ssnorm_, 0, {2.0}, "dubois s-norm class need 0<=parameter<=1."},
      {stnorm_, 1, {}, "yagger t-norm class need 1 parameter."},
      {stnorm_, 1, {1.0, 2.0}, "yagger t-norm class need 1 parameter."},
      {ssnorm_, 1, {0.0}, "yagger s-norm class need parameter>0."},
  };
  for (const Case &c : cases) {
    BlockCall block({c.code}, c.rpar, {0.4, 0.6}, {kUntouched});
    block.run(c.routine);
    EXPECT_TRUE(raised(Channel::Direct, c.message));
    EXPECT_EQ(block.flag, 1);
    EXPECT_EQ(block.y[0], kUntouched);
  }
}

}  // namespace
}  // namespace ovrin::testing
