// ovrin eval --unfired V: a sample that no rule reaches gets V instead of
// failing the whole command; every other row is the command's own.
#include <gtest/gtest.h>

#include <string>

#include "cli_testing.h"

namespace ovrin::cli::testing {
namespace {

// One rule, "if x is middle then y is middle": it fires at 5 (y = 5 by the
// symmetry of the output set) and nowhere from 10 on.
const char *kOneRule = R"({"name": "one", "type": "m", "SNorm": "max", "TNorm": "min",
  "Comp": "one", "ImpMethod": "min", "AggMethod": "max", "defuzzMethod": "centroide",
  "input": [{"name": "x", "range": [0, 20], "mf": [{"name": "middle", "type": "trimf", "par": [0, 5, 10]}]}],
  "output": [{"name": "y", "range": [0, 10], "mf": [{"name": "middle", "type": "trimf", "par": [0, 5, 10]}]}],
  "rule": [[1, 1, 1, 1]]})";

TEST(EvalUnfired, KeepsTheBatchAndMarksTheSamplesNoRuleReaches) {
  const std::string system = write_file("one_rule.json", kOneRule);
  const CommandResult refused = ovrin({"eval", system, "-"}, "5\n15\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("Total area is cero."), std::string::npos) << refused.err;
  EXPECT_EQ(refused.out, "");

  const std::string alive = ovrin({"eval", system, "-"}, "5\n4\n").out;
  ASSERT_FALSE(alive.empty());
  const std::string five = alive.substr(0, alive.find('\n') + 1);
  const std::string four = alive.substr(five.size());
  struct Case {
    std::string value, input, expected;
  };
  for (const Case &c : {Case{"-1", "5\n15\n4\n", five + "-1\n" + four},
                        Case{"nan", "15\n5\n", ovrin({"eval", system, "-", "--unfired", "nan"}, "15\n").out + five},
                        Case{"0", "5\n4\n", alive}}) {
    const CommandResult r = ovrin({"eval", system, "-", "--unfired", c.value}, c.input);
    EXPECT_EQ(r.status, 0) << c.value << ": " << r.err;
    EXPECT_EQ(r.out, c.expected) << c.value;
  }
  const CommandResult nan_row = ovrin({"eval", system, "-", "--unfired", "nan"}, "15\n");
  EXPECT_NE(nan_row.out.find("an"), std::string::npos) << nan_row.out;  // NaN, in the output's spelling
}

TEST(EvalUnfired, RefusesAmbiguousUse) {
  const std::string system = write_file("one_rule_usage.json", kOneRule);
  EXPECT_EQ(ovrin({"eval", system, "-", "--unfired", "1,2"}, "5\n").status, 2);
  EXPECT_EQ(ovrin({"eval", system, "-", "--unfired", "1", "--firing"}, "5\n").status, 2);
}

}  // namespace
}  // namespace ovrin::cli::testing
