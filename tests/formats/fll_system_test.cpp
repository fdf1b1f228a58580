// FLL files: the conversions onto our conventions (checked against grades
// derived by hand from fuzzylite's formulas), the round trip of the example
// systems, and the refusal of what has no counterpart, naming the line and
// the item (reading) or the field (writing).
#include "formats/fll_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/format_error.h"
#include "formats/json_system.h"
#include "formats/number_text.h"
#include "support/host_testing.h"

namespace ovrin::formats {
namespace {

using host::Value;
using ovrin::testing::call;

// Line numbers are one-based here, and the other tests address lines by them: a line added or
// removed shifts the Case entries below and the numbers in the expected errors. The contents
// matter too, since the expected JSON, the hand-derived grades and the writing cases all start
// from these terms and rules.
const std::vector<std::string> kFixture{
    "Engine: fixture",                                     // 1
    "InputVariable: x",                                    // 2
    "  enabled: true",                                     // 3
    "  range: 0 10",                                       // 4
    "  lock-range: false",                                 // 5
    "  term: low Triangle 0 0 5",                          // 6
    "  term: mid Gaussian 5 1.5",                          // 7
    "InputVariable: y  # a comment",                       // 8
    "  range: -1 1",                                       // 9
    "  term: bell Bell 0 0.5 2",                           // 10
    "  term: s SigmoidDifference -0.5 4 8 0.5",            // 11
    "OutputVariable: z",                                   // 12
    "  range: 0 1",                                        // 13
    "  aggregation: AlgebraicSum",                         // 14
    "  defuzzifier: Centroid 100",                         // 15
    "  default: nan",                                      // 16
    "  lock-previous: false",                              // 17
    "  term: up SShape 0.2 0.8",                           // 18
    "  term: flat Trapezoid 0 0.25 0.75 1",                // 19
    "RuleBlock: rules",                                    // 20
    "  conjunction: AlgebraicProduct",                     // 21
    "  disjunction: Maximum",                              // 22
    "  implication: AlgebraicProduct",                     // 23
    "  activation: General",                               // 24
    "  rule: if x is low and y is not bell then z is up",  // 25
    "  rule: if x is mid or y is s then z is flat",        // 26
    "  rule: if y is bell then z is up",                   // 27
};

// Replaces one line and keeps the count, so an error still reports the number shown in kFixture.
// As line is compared with k + 1, the default 0 matches nothing and gives the fixture unchanged.
std::string fixture_with(std::size_t line = 0, const std::string &text = "") {
  std::string s;
  for (std::size_t k = 0; k < kFixture.size(); ++k)
    s += (k + 1 == line ? text : kFixture[k]) + "\n";
  return s;
}

// Conversions to trace by hand: the left foot of low is 0 - (10 - 0) = -10; Bell's slope 2 becomes
// the exponent 4; SigmoidDifference -0.5 4 8 0.5 becomes two pairs of slope and centre. In a rule
// row come one term per input, negative for "is not", then the output term, the connective (1 for
// and, 0 for or) and the weight.
TEST(FllSystem, ReadsOntoOurConventions) {
  const Value system = parse_system_fll(fixture_with(), "fixture.fll");
  // The shoulder Triangle 0 0 5 is a trapmf with its left foot one range
  // width below; the single proposition reads as OR.
  const std::string expected =
      R"({"name": "fixture", "type": "m", "SNorm": "max", "TNorm": "aprod", "Comp": "one",
          "ImpMethod": "prod", "AggMethod": "probor", "defuzzMethod": "centroide",
          "input": [{"name": "x", "range": [0, 10], "mf": [
                       {"name": "low", "type": "trapmf", "par": [-10, 0, 0, 5]},
                       {"name": "mid", "type": "gaussmf", "par": [5, WIDTH]}]},
                    {"name": "y", "range": [-1, 1], "mf": [
                       {"name": "bell", "type": "gbellmf", "par": [0, 0.5, 4]},
                       {"name": "s", "type": "dsigmf", "par": [4, -0.5, 8, 0.5]}]}],
          "output": [{"name": "z", "range": [0, 1], "mf": [
                       {"name": "up", "type": "smf", "par": [0.2, 0.8]},
                       {"name": "flat", "type": "trapmf", "par": [0, 0.25, 0.75, 1]}]}],
          "rule": [[1, -1, 1, 1, 1], [2, 2, 2, 0, 1], [0, 1, 1, 0, 1]]})";
  std::string text = expected;
  // Our Gaussian has no factor 2 in the exponent, so the width is sd * sqrt(2): at x - c = 1.5 the
  // square of 1.5 / (1.5 * sqrt(2)) is 0.5. WIDTH is no JSON, so it must be replaced before the
  // text is parsed; format_real supplies the digits.
  text.replace(text.find("WIDTH"), 5, format_real(1.5 * std::sqrt(2.0)));
  // Both sides pass through the same writer, so the spacing and line breaks of the literal above
  // play no part in the comparison.
  EXPECT_EQ(write_system_json(system), write_system_json(parse_system_json(text, "expected")));
}

// Each converted term grades what fuzzylite's formula gives, by hand.
TEST(FllSystem, ConvertedTermsGradeAsFuzzyliteDefinesThem) {
  const Value system = parse_system_fll(fixture_with(), "fixture.fll");
  // The term number is one-based and runs on through all variables of the kind: input 3 is bell,
  // the first term of y, because x has two.
  struct Case {
    const char *variable;
    int term;
    double x, grade;
  };
  // The grade of s at x = 0: the rising side gives 1 / (1 + exp(-4 * (0 + 0.5))), the falling one
  // 1 / (1 + exp(-8 * (0 - 0.5))), together about 0.863.
  const double sigmoid_difference = 1 / (1 + std::exp(-2.0)) - 1 / (1 + std::exp(4.0));
  // The first three cases cover the converted shoulder: full grade at the range's edge, (5 - 2.5)
  // / 5 = 0.5 on the slope, and 0 beyond the right foot. For bell at 0.25, 0.25 / 0.5 to the power
  // 4 is 0.0625.
  const Case cases[] = {
      {"input", 1, 0, 1},
      {"input", 1, 2.5, 0.5},
      {"input", 1, 10, 0},
      {"input", 2, 6.5, std::exp(-0.5)},  // exp(-(x-c)^2 / (2 sd^2)), x - c = sd
      {"input", 3, 0.5, 0.5},             // 1 / (1 + |(x-c)/w|^(2 slope))
      {"input", 3, 0.25, 1 / 1.0625},
      {"input", 4, 0, sigmoid_difference},
  };
  for (const Case &c : cases) {
    const auto &vars = system.field(c.variable)->items();
    const Value *mf = nullptr;
    int k = c.term;
    // Turns the running number into a term of one variable by taking off the terms of each
    // variable passed. A number past the last term leaves mf null, which the assertion after the
    // loop catches.
    for (const Value &v : vars) {
      const auto &mfs = v.field("mf")->items();
      if (k <= static_cast<int>(mfs.size())) {
        mf = &mfs[static_cast<std::size_t>(k - 1)];
        break;
      }
      k -= static_cast<int>(mfs.size());
    }
    ASSERT_NE(mf, nullptr);
    const auto r = call("mfeval", {Value::scalar(c.x), *mf->field("type"), *mf->field("par")});
    ASSERT_TRUE(r.ok());
    EXPECT_NEAR(r.output(0).reals()[0], c.grade, 1e-15)
        << mf->field("name")->texts()[0] << " at " << c.x;
  }
}

TEST(FllSystem, ExampleSystemsGoThereAndBack) {
  for (const char *name : {"tipper", "controller25", "sugeno"}) {
    SCOPED_TRACE(name);
    const Value original =
        read_system_json(std::string(OVRIN_SOURCE_DIR) + "/examples/" + name + ".json");
    const std::string text = write_system_fll(original, "unused");
    const Value back = parse_system_fll(text, "back.fll");
    // Equal text shows only that writing and reading agree with each other; a mistake made in both
    // directions could still pass. Evaluating the original and the reread system below checks the
    // meaning as well.
    EXPECT_EQ(write_system_fll(back, "unused"), text);
    // Three equal rows with one column per input, as the examples differ in their number of
    // inputs.
    const Value x =
        Value::real(3, static_cast<int>(original.field("input")->items().size()),
                    std::vector<double>(3 * original.field("input")->items().size(), 0.3));
    const auto a = call("evalfls", {x, original});
    const auto b = call("evalfls", {x, back});
    ASSERT_TRUE(a.ok() && b.ok());
    for (std::size_t k = 0; k < a.output(0).reals().size(); ++k)
      EXPECT_NEAR(a.output(0).reals()[k], b.output(0).reals()[k], 1e-12);
  }
}

// Each case spoils one line of the fixture, and the error has to name that very line, the item on
// it and the reason.
TEST(FllSystem, RefusesOnReadingWhatHasNoCounterpart) {
  struct Case {
    std::size_t line;
    const char *text;
    const char *item;
    const char *message;
  };
  const Case cases[] = {
      {6, "  term: low Rectangle 0 5", "term low of x",
       "the term type Rectangle has no counterpart"},
      {6, "  term: low Triangle 2 2 5", "term low of x",
       "vertical side inside the variable's range"},
      {7, "  term: mid Gaussian 5 1.5 0.5", "term mid of x", "a height other than 1"},
      {7, "  term: mid Gaussian 5", "term mid of x", "Gaussian takes 2 numbers, 1 given"},
      {10, "  term: bell Bell 0 0.5 -2", "term bell of y", "negative exponent"},
      {18, "  term: up SShape 0.8 0.2", "term up of z", "a step at a there"},
      {18, "  term: up Linear 1 2 3", "term up of z", "linear in a Mamdani output"},
      {25, "  rule: if x is very low then z is up", "rule 1", "the hedge very"},
      {25, "  rule: if x is low and y is bell or y is s then z is up", "rule 1",
       "mixing and and or"},
      {25, "  rule: if (x is low) then z is up", "rule 1", "parentheses"},
      {25, "  rule: if x is low then z is not up", "rule 1", "a consequent with not"},
      {25, "  rule: if x is low and x is mid then z is up", "rule 1", "x appears twice"},
      {25, "  rule: if x is low then z is up with 0.5", "rule 1", "a Mamdani rule has no weight"},
      {26, "  rule: if x is high then z is up", "rule 2", "x has no term high"},
      {24, "  activation: Highest", "RuleBlock rules", "activation Highest has no counterpart"},
      {21, "  conjunction: HamacherProduct", "conjunction", "HamacherProduct has no counterpart"},
      {15, "  defuzzifier: Bisector 100", "defuzzifier", "Bisector has no counterpart"},
      {14, "  aggregation: NormalizedSum", "aggregation", "NormalizedSum has no counterpart"},
      {5, "  lock-range: true", "InputVariable x", "clipping an input"},
      {3, "  enabled: false", "InputVariable x", "a disabled one"},
      {16, "  colour: red", "colour", "is no key of OutputVariable"},
      {4, "  range: 0 ten", "range", "expected two numbers"},
      {17, "  default: 0", "default", "repeats the key of line 16"},
      {12, "OutputVariable: x", "OutputVariable x", "names two variables"},
      {12, "OutputVariable: z z", "OutputVariable", "a name of several words"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse_system_fll(fixture_with(c.line, c.text), "bad.fll");
      // Not fatal, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const FormatError &e) {
      EXPECT_EQ(e.file(), "bad.fll");
      EXPECT_EQ(e.line(), static_cast<int>(c.line));
      EXPECT_EQ(e.field(), c.item);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Each case changes one thing in a system that can otherwise be written, so the field named in the
// error must be the changed one. Fields count from one, while the helpers below take indices from
// zero.
TEST(FllSystem, RefusesOnWritingWhatHasNoCounterpart) {
  const Value good = parse_system_fll(fixture_with(), "fixture.fll");
  // Returns a reference into s, so that set_field on the result edits the system itself.
  auto mf_of = [](Value &s, const char *kind, int v, int k) -> Value & {
    return s.field(kind)
        ->items()[static_cast<std::size_t>(v)]
        .field("mf")
        ->items()[static_cast<std::size_t>(k)];
  };
  // The matrix is stored by columns: with three rules, row 0 and column 4 is entry 4 * 3 + 0 = 12,
  // reported as rule(1, 5).
  auto with_rule = [](Value s, int row, int col, double v) {
    Value &rule = *s.field("rule");
    std::vector<double> m = rule.reals();
    m[static_cast<std::size_t>(col * rule.rows() + row)] = v;
    s.set_field("rule", Value::real(rule.rows(), rule.cols(), std::move(m)));
    return s;
  };
  struct Case {
    Value system;
    const char *field;
    const char *message;
  };
  std::vector<Case> cases;
  auto changed = [&](const char *field, const char *value) {
    Value s = good;
    s.set_field(field, Value::string(value));
    return s;
  };
  cases.push_back({changed("TNorm", "yager"), "TNorm", "\"yager\" has no FLL counterpart"});
  cases.push_back({changed("SNorm", "dubois"), "SNorm", "\"dubois\" has no FLL counterpart"});
  cases.push_back({changed("Comp", "sugeno"), "Comp", "negates by 1 - x only"});
  cases.push_back({changed("defuzzMethod", "mom"), "defuzzMethod", "has no FLL counterpart"});
  {
    Value s = good;
    // FLL separates a term's name, type and numbers by spaces, so a name with a space could not be
    // read back.
    mf_of(s, "input", 0, 1).set_field("name", Value::string("two words"));
    cases.push_back({s, "input[1].mf[2].name", "\"two words\" is no FLL name"});
  }
  {
    Value s = good;
    // Rules in FLL refer to terms by name, so a second low in x would make them ambiguous.
    mf_of(s, "input", 0, 1).set_field("name", Value::string("low"));
    cases.push_back({s, "input[1].mf[2].name", "\"low\" names two terms of x"});
  }
  {
    Value s = good;
    mf_of(s, "output", 0, 0).set_field("type", Value::string("linear"));
    mf_of(s, "output", 0, 0).set_field("par", Value::row({1, 2, 3}));
    cases.push_back({s, "output[1].mf[1]", "linear in a Mamdani output"});
  }
  {
    Value s = good;
    // The counterpart of Bell 0 0.5 -2 in the reading test, since the exponent is twice the slope.
    mf_of(s, "input", 1, 0).set_field("par", Value::row({0, 0.5, -4}));
    cases.push_back({s, "input[2].mf[1]", "negative exponent"});
  }
  cases.push_back({with_rule(good, 0, 4, 0.5), "rule(1, 5)", "a Mamdani rule takes no weight"});
  cases.push_back({with_rule(good, 0, 2, -1), "rule(1, 3)", "a negated consequent"});
  // Rule 3 is [0, 1, 1, 0, 1], so clearing its second column leaves no input term at all.
  cases.push_back(
      {with_rule(with_rule(good, 2, 1, 0), 2, 0, 0), "rule(3, 1)", "no rule without a premise"});
  // Rule 2 has two propositions, so its connective has to be written out.
  cases.push_back({with_rule(good, 1, 3, 2), "rule(2, 4)", "connective 2 has no FLL counterpart"});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.field);
    try {
      write_system_fll(c.system, "s", "in.json");
      ADD_FAILURE() << "written";
    } catch (const FormatError &e) {
      EXPECT_EQ(e.file(), "in.json");
      EXPECT_EQ(e.field(), c.field);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// 4100 inputs and 4100 rules take a few hundred kilobytes of text but a
// matrix of 16.8 million entries: refused before the rules are built.
TEST(FllSystem, RefusesATooLargeRuleMatrixBeforeBuildingIt) {
  std::string text = "Engine: big\n";
  for (int i = 1; i <= 4100; ++i)
    text += "InputVariable: v" + std::to_string(i) + "\n  term: a Triangle 0 1 2\n";
  text +=
      "OutputVariable: z\n  range: 0 1\n  aggregation: Maximum\n  defuzzifier: Centroid 9\n"
      "  term: b Triangle 0 0.5 1\nRuleBlock: r\n  implication: Minimum\n";
  const int block_line = 2 * 4100 + 7;
  for (int r = 0; r < 4100; ++r) text += "  rule: if v1 is a then z is b\n";
  try {
    parse_system_fll(text, "big.fll");
    ADD_FAILURE() << "accepted";
  } catch (const FormatError &e) {
    EXPECT_EQ(e.line(), block_line);
    // The columns are 4100 inputs, one output, the connective and the weight, 4103 in all. The
    // rules are well formed, so size is the only ground for refusal, and it is reported at the
    // block and not at a rule.
    EXPECT_NE(std::string(e.what()).find("a rule matrix of 4100 x 4103 entries is too large"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace ovrin::formats
