// The inference engine on small hand-built encoded systems whose results
// can be derived by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "fls/engine.h"
#include "support/host_testing.h"
#include "support/owned_encoded_system.h"

namespace ovrin::fls {
namespace {

// A hand-built encoded system; rules, inputs and outputs count from 0.
// Defaults: Mamdani, "max" s-norm, "min" t-norm, "one" complement, minimum
// implication, maximum aggregation, centroid; every rule AND with weight 1,
// testing nothing and concluding nothing.
struct HandSystem : OwnedEncodedSystem {
  // Sizes the arrays from the three counts. Rule data is stored column by column, so rule r of
  // column c sits at c * nrules + r: HandSystem(2, 1, 2) has (2 + 1 + 1) * 2 = 8 entries in rules.
  // The setters below use the same layout and check no bounds, so indices must stay below the
  // counts given here.
  HandSystem(std::int64_t inputs, std::int64_t outputs, std::int64_t rule_count,
             std::int32_t type = 0) {
    nin = inputs;
    nout = outputs;
    nrules = rule_count;
    // Must be set before consequents is sized and before consequent() is called, since both
    // multiply by it.
    width = type == kTakagiSugeno ? inputs + 1 : kMamdaniConsequentWidth;
    weights.assign(rule_count, 1.0);
    rules.assign(rule_count * (inputs + outputs + 1), 0);
    ranges.assign(2 * outputs, 0.0);
    antecedents.assign(kAntecedentWidth * inputs * rule_count, 0.0);
    consequents.assign(width * outputs * rule_count, 0.0);
    codes = {0, 5, 5, 0, 0, 0, 0};
    codes[kSystemType] = type;
    // Code 5 is the Takagi-Sugeno weighted average; a Mamdani system fails on it, so the default
    // depends on the type.
    codes[kDefuzzification] = type == kTakagiSugeno ? 5 : 0;
    // rules was filled with zeros, and a zero connective means OR. This loop makes AND the default
    // and needs nin, nout and nrules to be set.
    for (std::int64_t r = 0; r < nrules; ++r) connective(r, 1);
  }

  // Stores the code in the column of input i and the parameters in the matching slot. Just the
  // values in p are copied: a shorter p leaves the rest of the slot as it was, and one longer than
  // kAntecedentWidth would run into the next slot. With two rules, rule 1 of input 1 goes to
  // rules[3] and to the fourth slot.
  void antecedent(std::int64_t r, std::int64_t i, std::int32_t code, std::vector<double> p) {
    rules[i * nrules + r] = code;
    std::copy(p.begin(), p.end(), antecedents.begin() + (i * nrules + r) * kAntecedentWidth);
  }
  // Output columns follow the input columns in rules, but the parameter slots count from output 0.
  // With 2 inputs, 2 outputs and 2 rules, consequent(1, 0, ...) writes rules[5] and the slot
  // starting at 1 * width.
  void consequent(std::int64_t r, std::int64_t o, std::int32_t code, std::vector<double> p) {
    rules[(nin + o) * nrules + r] = code;
    std::copy(p.begin(), p.end(), consequents.begin() + (o * nrules + r) * width);
  }
  // The connective is the last column of rules: 1 folds the terms with the t-norm, 0 with the
  // s-norm.
  void connective(std::int64_t r, std::int32_t c) { rules[(nin + nout) * nrules + r] = c; }
  // Lower bounds of all outputs come first, then the upper bounds. With two outputs, range(1, -1,
  // 1) writes ranges[1] and ranges[3].
  void range(std::int64_t o, double lower, double upper) {
    ranges[o] = lower;
    ranges[nout + o] = upper;
  }
};

// Fills the result arrays before a run. A cell still holding it afterwards was not written by the
// engine, which is how the failure tests check that no output was stored.
constexpr double kUnwritten = -777.0;

// What one run leaves behind, copied into vectors so that tests can compare it after the engine's
// arrays are gone.
struct Evaluation {
  bool ok;
  std::vector<double> outputs;           // nsamples x nout
  std::vector<double> firing_strengths;  // nsamples x nrules
  std::vector<double> mamdani_work;      // A, B, Z of the last output evaluated
  std::vector<std::string> messages;
};

// samples: nsamples x nin, column-major. resolution: one per output (Mamdani).
Evaluation evaluate(const HandSystem &system, std::int64_t nsamples, std::vector<double> samples,
             std::vector<std::int32_t> resolution = {}) {
  // Takagi-Sugeno tests pass no resolution. The check avoids dereferencing max_element of an empty
  // vector, and the 1 keeps mamdani_work from being empty.
  const std::int64_t max_resolution =
      resolution.empty() ? 1 : *std::max_element(resolution.begin(), resolution.end());
  std::vector<double> term_grades(std::max<std::int64_t>(nsamples * system.nin, 1));
  std::vector<double> sugeno_work(std::max<std::int64_t>(nsamples, 1));
  Evaluation run{false,
                 std::vector<double>(nsamples * system.nout, kUnwritten),
                 std::vector<double>(nsamples * system.nrules, kUnwritten),
                 std::vector<double>(3 * max_resolution, kUnwritten),
                 {}};
  // The engine gets raw pointers into the local vectors and into those of run. None of them may be
  // resized or reassigned between here and the call.
  EngineArrays arrays;
  arrays.samples = samples.data();
  arrays.nsamples = nsamples;
  arrays.resolution = resolution.data();
  arrays.max_resolution = max_resolution;
  arrays.term_grades = term_grades.data();
  arrays.firing_strengths = run.firing_strengths.data();
  arrays.sugeno_work = sugeno_work.data();
  arrays.mamdani_work = run.mamdani_work.data();
  arrays.outputs = run.outputs.data();
  // Collects the messages as strings, so these tests need no host to raise errors in.
  MessageRecorder sink;
  run.ok = run_engine(system.encoded(), arrays, sink);
  run.messages = sink.messages;
  return run;
}

// Cuts A (0), B (1) or Z (2) out of mamdani_work. The segments lie max_resolution apart even when
// an output uses fewer points: with 11 and n = 3, Z is read from elements 22 to 24.
std::vector<double> segment(const Evaluation &run, int which, std::int64_t max_resolution,
                            std::int64_t n) {
  auto begin = run.mamdani_work.begin() + which * max_resolution;
  return {begin, begin + n};
}

// ---- Stage 1: firing strengths ---------------------------------------------

struct NormCase {
  std::int32_t connective;
  std::int32_t norm_class;
  double parameter;
  double expected;
};

// "and_class4": the connective and the norm class code it folds with.
std::string norm_case_name(std::int32_t connective, std::int32_t norm_class) {
  return (connective == 0 ? "or_class" : "and_class") + std::to_string(norm_class);
}

// gtest finds this overload and uses it to describe the parameter of a failing test.
void PrintTo(const NormCase &c, std::ostream *os) {
  *os << norm_case_name(c.connective, c.norm_class) << " parameter " << c.parameter;
}

class AbsentTermsTest : public ::testing::TestWithParam<NormCase> {};

// Absent terms take the connective value: 1 is neutral for every t-norm and
// 0 for every s-norm, so a rule that tests nothing fires with that value.
TEST_P(AbsentTermsTest, RuleTestingNothingFiresWithTheConnectiveValue) {
  const NormCase c = GetParam();
  // Both inputs stay at code 0, so the sample values below must have no influence on the
  // strengths.
  HandSystem system(2, 1, 1);
  system.connective(0, c.connective);
  const int position = c.connective == 0 ? kSNormClass : kTNormClass;
  system.codes[position] = c.norm_class;
  system.params[c.connective == 0 ? kSNormParam : kTNormParam] = c.parameter;
  system.codes[kDefuzzification] = 2;  // an empty output set is no failure for mom
  system.range(0, 0.0, 1.0);

  const Evaluation run = evaluate(system, 3, {0.1, 0.5, 0.9, 0.3, 0.6, 0.2}, {2});
  // The message is read when the assertion fails, so the empty list of a successful run does no
  // harm.
  ASSERT_TRUE(run.ok) << run.messages.front();
  EXPECT_EQ(run.firing_strengths, std::vector<double>(3, c.expected));
}

// The six class codes run under both connectives. Class 1 gets 2.0 because the engine refuses its
// t-norm unless the parameter is positive.
INSTANTIATE_TEST_SUITE_P(
    EveryClass, AbsentTermsTest,
    ::testing::Values(NormCase{1, 0, 0.5, 1.0}, NormCase{1, 1, 2.0, 1.0}, NormCase{1, 2, 0, 1.0},
                      NormCase{1, 3, 0, 1.0}, NormCase{1, 4, 0, 1.0}, NormCase{1, 5, 0, 1.0},
                      NormCase{0, 0, 0.5, 0.0}, NormCase{0, 1, 2.0, 0.0}, NormCase{0, 2, 0, 0.0},
                      NormCase{0, 3, 0, 0.0}, NormCase{0, 4, 0, 0.0},
                      NormCase{0, 5, 0, 0.0}),
    [](const auto &p) { return norm_case_name(p.param.connective, p.param.norm_class); });

// One term, one norm and one complement; expected holds one strength per sample.
struct SingleInputCase {
  std::int32_t connective;
  std::int32_t norm_class;
  double norm_parameter;
  std::int32_t sign;  // +1 the term, -1 its complement
  std::int32_t complement_class;
  double complement_parameter;
  std::vector<double> expected;
};

// "and_class5", or "and_class5_not_comp1" for a complemented term.
std::string single_input_name(const SingleInputCase &c) {
  std::string name = norm_case_name(c.connective, c.norm_class);
  if (c.sign < 0) name += "_not_comp" + std::to_string(c.complement_class);
  return name;
}

void PrintTo(const SingleInputCase &c, std::ostream *os) { *os << single_input_name(c); }

class SingleInputTest : public ::testing::TestWithParam<SingleInputCase> {};

// With one input the fold has one operand: the strength is the term's grade,
// complemented for a negative code with the system's complement.
TEST_P(SingleInputTest, StrengthIsTheTermGrade) {
  const SingleInputCase c = GetParam();
  HandSystem system(1, 1, 1);
  system.antecedent(0, 0, c.sign * 1, {0.0, 1.0, 2.0});  // trimf: grade x on [0, 1]
  system.connective(0, c.connective);
  system.codes[c.connective == 0 ? kSNormClass : kTNormClass] = c.norm_class;
  system.params[c.connective == 0 ? kSNormParam : kTNormParam] = c.norm_parameter;
  system.codes[kComplementClass] = c.complement_class;
  system.params[kComplementParam] = c.complement_parameter;
  // Code 12 is a constant set, here 1 over the whole range. It gives the output set some area;
  // without it the default centroid would fail and end the run with an error.
  system.consequent(0, 0, 12, {1.0});
  system.range(0, 0.0, 1.0);

  // The samples 0.25 and 0.6 lie on the rising side of the triangle, while 1.5 lies on the falling
  // side and has grade 2 - 1.5 = 0.5.
  const Evaluation run = evaluate(system, 3, {0.25, 0.6, 1.5}, {3});
  ASSERT_TRUE(run.ok) << run.messages.front();
  // The comparison is exact, so the fold has to return a lone grade without adding any rounding.
  EXPECT_EQ(run.firing_strengths, c.expected);
}

const std::vector<double> kGrades = {0.25, 0.6, 0.5};
const std::vector<double> kOneMinusGrades = {0.75, 1.0 - 0.6, 0.5};

// The first twelve cases expect the plain grade under each class and connective. In the last one
// the complement is (1 - g^2)^0.5, so 0.6 becomes (1 - 0.36)^0.5 = 0.8.
INSTANTIATE_TEST_SUITE_P(
    EveryClass, SingleInputTest,
    ::testing::Values(
        SingleInputCase{1, 0, 0.5, 1, 0, 0, kGrades}, SingleInputCase{1, 1, 2.0, 1, 0, 0, kGrades},
        SingleInputCase{1, 2, 0, 1, 0, 0, kGrades}, SingleInputCase{1, 3, 0, 1, 0, 0, kGrades},
        SingleInputCase{1, 4, 0, 1, 0, 0, kGrades}, SingleInputCase{1, 5, 0, 1, 0, 0, kGrades},
        SingleInputCase{0, 0, 0.5, 1, 0, 0, kGrades}, SingleInputCase{0, 1, 2.0, 1, 0, 0, kGrades},
        SingleInputCase{0, 2, 0, 1, 0, 0, kGrades}, SingleInputCase{0, 3, 0, 1, 0, 0, kGrades},
        SingleInputCase{0, 4, 0, 1, 0, 0, kGrades}, SingleInputCase{0, 5, 0, 1, 0, 0, kGrades},
        // A negated term, with the standard complement and with yager w = 2,
        // which takes its parameter from the third system parameter.
        SingleInputCase{1, 5, 0, -1, 0, 0, kOneMinusGrades},
        SingleInputCase{0, 5, 0, -1, 0, 0, kOneMinusGrades},
        SingleInputCase{1, 5, 0, -1, 1, 2.0,
                        {std::pow(1.0 - std::pow(0.25, 2.0), 0.5),
                         std::pow(1.0 - std::pow(0.6, 2.0), 0.5),
                         std::pow(1.0 - std::pow(0.5, 2.0), 0.5)}}),
    [](const auto &p) { return single_input_name(p.param); });

TEST(FlsEngineStage1, FoldsTermsOfSeveralInputsAndFillsAbsentOnes) {
  // Rule 0: input 0 AND input 1 under the algebraic product; rule 1: input 1
  // OR an absent input 0 (grade 0) under the algebraic sum.
  HandSystem system(2, 1, 2);
  system.codes[kTNormClass] = 4;
  system.codes[kSNormClass] = 4;
  system.antecedent(0, 0, 1, {0.0, 1.0, 2.0});
  system.antecedent(0, 1, 1, {0.0, 1.0, 2.0});
  system.antecedent(1, 1, -1, {0.0, 1.0, 2.0});
  system.connective(1, 0);
  // Neither rule concludes on the output, so its set is empty: the default centroid would fail,
  // whereas mom does not.
  system.codes[kDefuzzification] = 2;
  system.range(0, 0.0, 1.0);

  // Samples are column-major: input 0 is 0.5 and 0.25, input 1 is 0.2 and 0.8. The first sample is
  // therefore (0.5, 0.2).
  const Evaluation run = evaluate(system, 2, {0.5, 0.25, 0.2, 0.8}, {2});
  ASSERT_TRUE(run.ok) << run.messages.front();
  // The algebraic sum a + b - a * b, with the absent input as a = 0 and the complemented grade 1 -
  // 0.2 as b. It is spelled out because the comparison below is exact.
  const double rule1_s0 = (0.0 + (1.0 - 0.2)) - 0.0 * (1.0 - 0.2);
  const double rule1_s1 = (0.0 + (1.0 - 0.8)) - 0.0 * (1.0 - 0.8);
  // One column per rule: both samples of rule 0 first, about 0.1 and 0.2, then those of rule 1,
  // about 0.8 and 0.2.
  EXPECT_EQ(run.firing_strengths, (std::vector<double>{0.5 * 0.2, 0.25 * 0.8, rule1_s0, rule1_s1}));
}

// ---- Stage 2: Mamdani ----------------------------------------------------------

// One rule firing with 0.5 (trimf antecedent [0, 1, 2] at 0.5) onto the
// consequent trimf [0, 5, 10], sampled at 11 points of [0, 10].
HandSystem half_fired_triangle() {
  // Each call builds a new system, so a test may alter its copy without touching the others.
  HandSystem system(1, 1, 1);
  system.antecedent(0, 0, 1, {0.0, 1.0, 2.0});
  system.consequent(0, 0, 1, {0.0, 5.0, 10.0});
  system.range(0, 0.0, 10.0);
  return system;
}

TEST(FlsEngineMamdani, MinimumImplicationCutsTheConsequentAndCentroidIsFive) {
  const Evaluation run = evaluate(half_fired_triangle(), 1, {0.5}, {11});
  ASSERT_TRUE(run.ok) << run.messages.front();
  ASSERT_EQ(run.outputs.size(), 1u);
  EXPECT_DOUBLE_EQ(run.outputs[0], 5.0);
  // The points are 1 apart, so the uncut grades rise by 0.2. At x = 3 the grade 0.6 is cut to 0.5,
  // while 0.4 at x = 2 passes unchanged.
  EXPECT_EQ(segment(run, 0, 11, 11),
            (std::vector<double>{0, 0.2, 0.4, 0.5, 0.5, 0.5, 0.5, 0.5, 0.4, 0.2, 0}));
  EXPECT_EQ(segment(run, 2, 11, 11),
            (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(FlsEngineMamdani, ProductImplicationScalesTheConsequent) {
  HandSystem system = half_fired_triangle();
  system.codes[kImplication] = 1;
  const Evaluation run = evaluate(system, 1, {0.5}, {11});
  ASSERT_TRUE(run.ok) << run.messages.front();
  // Each grade is halved, so the peak becomes 0.5. This set is as symmetric about 5 as the cut one
  // and has the same centroid, so the set has to be compared to tell the two implications apart.
  EXPECT_EQ(segment(run, 0, 11, 11),
            (std::vector<double>{0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.4, 0.3, 0.2, 0.1, 0}));
}

// Codes the encoder never stores still run: every implication code but 0 is
// the product, and every system type but 1 is Mamdani.
TEST(FlsEngineMamdani, UnnamedCodesRunAsProductImplicationAndMamdani) {
  const std::vector<double> product{0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.4, 0.3, 0.2, 0.1, 0};
  const std::vector<double> minimum{0, 0.2, 0.4, 0.5, 0.5, 0.5, 0.5, 0.5, 0.4, 0.2, 0};
  struct {
    FlsCode field;
    std::int32_t code;
    // Refers to one of the two vectors above, which must stay alive as long as the table.
    const std::vector<double> &implied;
  } const cases[] = {
      {kImplication, 2, product},   {kImplication, -1, product}, {kImplication, INT32_MIN, product},
      {kSystemType, 2, minimum},    {kSystemType, -1, minimum},  {kSystemType, INT32_MAX, minimum},
  };
  for (const auto &c : cases) {
    HandSystem system = half_fired_triangle();
    // The code is changed after construction, so slot width and defuzzification remain those of a
    // Mamdani system. The system type cases keep implication 0 and therefore expect the minimum.
    system.codes[c.field] = c.code;
    const Evaluation run = evaluate(system, 1, {0.5}, {11});
    ASSERT_TRUE(run.ok) << c.field << " " << c.code;
    EXPECT_EQ(segment(run, 0, 11, 11), c.implied) << c.field << " " << c.code;
    EXPECT_EQ(run.outputs, std::vector<double>{5.0}) << c.field << " " << c.code;
  }
}

TEST(FlsEngineMamdani, NegatedConsequentIsComplementedBeforeImplication) {
  HandSystem system = half_fired_triangle();
  // Overwrites the rule's consequent with the same triangle under a negative code.
  system.consequent(0, 0, -1, {0.0, 5.0, 10.0});
  const Evaluation run = evaluate(system, 1, {0.5}, {11});
  ASSERT_TRUE(run.ok) << run.messages.front();
  // At x = 3 the grade 0.6 turns into 0.4, which is below the strength 0.5 and stays. At the ends
  // the complement is 1 and gets cut to 0.5. Cutting first and complementing afterwards would give
  // 1 at the ends and 0.5 at the peak instead of 0.
  EXPECT_EQ(segment(run, 0, 11, 11),
            (std::vector<double>{0.5, 0.5, 0.5, 1.0 - 0.6, 1.0 - 0.8, 0, 1.0 - 0.8, 1.0 - 0.6, 0.5,
                                 0.5, 0.5}));
}

// An aggregation code and the grade it must give at each point for the sets 0.6 and 0.5.
struct AggregationCase {
  std::int32_t code;
  double expected;
};

void PrintTo(const AggregationCase &c, std::ostream *os) { *os << "code " << c.code; }

class AggregationTest : public ::testing::TestWithParam<AggregationCase> {};

// Two rules firing fully onto the constant sets 0.6 and 0.5; code 2, which
// the encoder never stores, is probabilistic or like every code but 0 and 1.
TEST_P(AggregationTest, CombinesTheImpliedSets) {
  // Neither rule gets an antecedent, so with the default AND both fire with 1 and the implied sets
  // equal their constants.
  HandSystem system(1, 1, 2);
  system.consequent(0, 0, 12, {0.6});
  system.consequent(1, 0, 12, {0.5});
  system.codes[kAggregation] = GetParam().code;
  // The combined set is flat over [1, 3], so mom returns the middle point 2 whatever grade the
  // aggregation code produces.
  system.codes[kDefuzzification] = 2;
  system.range(0, 1.0, 3.0);
  const Evaluation run = evaluate(system, 1, {0.0}, {3});
  ASSERT_TRUE(run.ok) << run.messages.front();
  EXPECT_EQ(segment(run, 0, 3, 3), std::vector<double>(3, GetParam().expected));
  EXPECT_EQ(run.outputs, std::vector<double>{2.0});
}

// Code 1 is a plain sum and is not limited to 1: 0.6 + 0.5 gives 1.1. The probabilistic form gives
// 1.1 - 0.3 = 0.8.
INSTANTIATE_TEST_SUITE_P(Codes, AggregationTest,
                         ::testing::Values(AggregationCase{0, 0.6}, AggregationCase{1, 0.6 + 0.5},
                                           AggregationCase{3, (0.6 + 0.5) - 0.6 * 0.5},
                                           AggregationCase{2, (0.6 + 0.5) - 0.6 * 0.5},
                                           AggregationCase{-1, (0.6 + 0.5) - 0.6 * 0.5}),
                         [](const auto &p) {
                           const std::int32_t c = p.param.code;
                           // A gtest name may not contain a minus sign, so -1 is spelled
                           // "code_minus1".
                           return (c < 0 ? "code_minus" : "code") + std::to_string(c < 0 ? -c : c);
                         });

// ok tells whether the run succeeds; expected is compared just for the methods that do.
struct EmptySetCase {
  std::int32_t method;
  bool ok;
  double expected;
};

void PrintTo(const EmptySetCase &c, std::ostream *os) { *os << "method " << c.method; }

class EmptyOutputSetTest : public ::testing::TestWithParam<EmptySetCase> {};

// No rule concludes on the output: the aggregated set stays all zero.
TEST_P(EmptyOutputSetTest, AreaMethodsFailAndMaximumMethodsUseTheRange) {
  const EmptySetCase c = GetParam();
  HandSystem system(1, 1, 1);
  // The rule does fire, with 0.5, but its consequent code stays 0. The set is empty for lack of a
  // conclusion and not for lack of strength.
  system.antecedent(0, 0, 1, {0.0, 1.0, 2.0});
  system.codes[kDefuzzification] = c.method;
  system.range(0, 2.0, 6.0);
  const Evaluation run = evaluate(system, 1, {0.5}, {5});
  EXPECT_EQ(run.ok, c.ok);
  if (c.ok) {
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(run.outputs, std::vector<double>{c.expected});
  } else {
    EXPECT_EQ(run.messages, std::vector<std::string>{"Total area is cero."});
    // A failed run must leave the output cell as it was, not store a zero or a NaN in it.
    EXPECT_EQ(run.outputs, std::vector<double>{kUnwritten});
  }
}

// All five points of [2, 6] tie at the maximum grade 0. Method 2 gives their mean 4, method 3 the
// smallest and method 4 the largest.
INSTANTIATE_TEST_SUITE_P(Methods, EmptyOutputSetTest,
                         ::testing::Values(EmptySetCase{0, false, 0}, EmptySetCase{1, false, 0},
                                           EmptySetCase{2, true, 4.0}, EmptySetCase{3, true, 2.0},
                                           EmptySetCase{4, true, 6.0}),
                         [](const auto &p) { return "method" + std::to_string(p.param.method); });

TEST(FlsEngineMamdani, EachSampleAndOutputHasItsOwnSetAndResolution) {
  // Output 0: the half-fired triangle at 11 points; output 1 over [-1, 1]
  // at 3 points, a constant set 1 and mom: 0. Two samples firing 0.5 and 1.
  HandSystem system(1, 2, 1);
  system.antecedent(0, 0, 1, {0.0, 1.0, 2.0});
  system.consequent(0, 0, 1, {0.0, 4.0, 10.0});
  system.consequent(0, 1, 12, {1.0});
  system.range(0, 0.0, 10.0);
  system.range(1, -1.0, 1.0);
  // One defuzzification code serves both outputs; their ranges and resolutions are separate.
  system.codes[kDefuzzification] = 3;  // som
  const Evaluation run = evaluate(system, 2, {0.5, 1.0}, {11, 3});
  ASSERT_TRUE(run.ok) << run.messages.front();
  // som of the cut triangle: the first point at 0.5 is 2 (grade 2/4 = 0.5);
  // of the full triangle the peak 4; output 1: the smallest point, -1.
  EXPECT_EQ(run.outputs, (std::vector<double>{2.0, 4.0, -1.0, -1.0}));
  // The work array still holds output 1, the last one evaluated. It fills 3 points, but its
  // segments start at multiples of 11, the largest resolution.
  EXPECT_EQ(segment(run, 2, 11, 3), (std::vector<double>{-1.0, 0.0, 1.0}));
}

TEST(FlsEngineMamdani, RuleWeightsTakeNoPart) {
  HandSystem weighted = half_fired_triangle();
  // Moving the peak from 5 to 3 makes the triangle asymmetric, so the centroid depends on the
  // height of the cut. With the symmetric one it would be 5 for any positive strength.
  weighted.consequent(0, 0, 1, {0.0, 3.0, 10.0});
  HandSystem unweighted = weighted;
  // If weights scaled the strength, 0 would empty the set and the centroid would fail, so the
  // second run could not succeed.
  unweighted.weights = {0.0};
  const Evaluation a = evaluate(weighted, 1, {0.5}, {11});
  const Evaluation b = evaluate(unweighted, 1, {0.5}, {11});
  ASSERT_TRUE(a.ok && b.ok);
  EXPECT_EQ(a.outputs, b.outputs);
}

// ---- Stage 2: Takagi-Sugeno ----------------------------------------------------

struct SugenoCase {
  std::string name;
  std::vector<double> weights;
  std::int32_t method;
  std::vector<double> expected;  // one per sample
};

void PrintTo(const SugenoCase &c, std::ostream *os) { *os << c.name; }

class SugenoTest : public ::testing::TestWithParam<SugenoCase> {};

// Rule 0 fires with input 0 and concludes 1, rule 1 with input 1 and
// concludes 3 (trimf [0, 1, 2]: the strength is the input). Samples:
// strengths (0.25, 0.75), (0.5, 0.5) and (0, 0).
TEST_P(SugenoTest, WeightedAverageAndSum) {
  // Slots are 2 + 1 = 3 wide here, but a constant consequent uses the first value of its slot.
  const SugenoCase c = GetParam();
  HandSystem system(2, 1, 2, kTakagiSugeno);
  system.antecedent(0, 0, 1, {0.0, 1.0, 2.0});
  system.antecedent(1, 1, 1, {0.0, 1.0, 2.0});
  system.consequent(0, 0, 12, {1.0});
  system.consequent(1, 0, -12, {3.0});  // the sign of a consequent is not used
  system.weights = c.weights;
  system.codes[kDefuzzification] = c.method;
  const Evaluation run = evaluate(system, 3, {0.25, 0.5, 0.0, 0.75, 0.5, 0.0});
  // The third sample has strengths 0 and 0. Unlike an empty Mamdani set this is no failure, and
  // the run succeeds even where the average is NaN.
  ASSERT_TRUE(run.ok) << run.messages.front();
  ASSERT_EQ(run.outputs.size(), 3u);
  for (std::size_t s = 0; s < 3; ++s) {
    // NaN is unequal to itself, so a direct comparison would fail even for the right result.
    if (std::isnan(c.expected[s]))
      EXPECT_TRUE(std::isnan(run.outputs[s])) << "sample " << s;
    else
      EXPECT_DOUBLE_EQ(run.outputs[s], c.expected[s]) << "sample " << s;
  }
}

const double kNaN = std::nan("");

// Method 5 divides by the sum of weight times strength, method 6 does not. With weights 2 and 1
// the first sample sums to 2 * 0.25 * 1 + 0.75 * 3 = 2.75, and the average is 2.75 / 1.25 = 2.2.
// With weight 0 on rule 0 the average is 3, the conclusion of rule 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SugenoTest,
    ::testing::Values(SugenoCase{"Average", {1, 1}, 5, {2.5, 2.0, kNaN}},
                      SugenoCase{"Sum", {1, 1}, 6, {2.5, 2.0, 0.0}},
                      SugenoCase{"WeightedAverage", {2, 1}, 5,
                                 {(0.5 + 2.25) / 1.25, 5.0 / 3.0, kNaN}},
                      SugenoCase{"WeightedSum", {2, 1}, 6, {0.5 + 2.25, 2.5, 0.0}},
                      SugenoCase{"ZeroWeightAverage", {0, 1}, 5, {3.0, 3.0, kNaN}},
                      SugenoCase{"ZeroWeightSum", {0, 1}, 6, {2.25, 1.5, 0.0}}),
    [](const auto &test) { return test.param.name; });

TEST(FlsEngineSugeno, EachOutputAveragesOverTheRulesThatConcludeOnIt) {
  // Two outputs. Output 0: rule 0 constant 2, rule 1 linear 10 x0 + 100 x1 + 1.
  // Output 1: only rule 1, constant 7; rule 0 says nothing, so its strength
  // is not in output 1's denominator.
  HandSystem system(2, 2, 2, kTakagiSugeno);
  system.antecedent(0, 0, 1, {0.0, 1.0, 2.0});
  system.antecedent(1, 1, 1, {0.0, 1.0, 2.0});
  system.consequent(0, 0, 12, {2.0});
  system.consequent(1, 0, 13, {10.0, 100.0, 1.0});
  system.consequent(1, 1, 12, {7.0});
  const Evaluation run = evaluate(system, 2, {0.25, 0.5, 0.75, 0.5});
  ASSERT_TRUE(run.ok) << run.messages.front();
  // The constant is the last parameter, after one coefficient per input. For the sample (0.25,
  // 0.75) this is 1 + 2.5 + 75 = 78.5, and the output is 0.5 + 58.875 = 59.375.
  const double linear0 = 1.0 + 10.0 * 0.25 + 100.0 * 0.75;
  const double linear1 = 1.0 + 10.0 * 0.5 + 100.0 * 0.5;
  EXPECT_DOUBLE_EQ(run.outputs[0], (0.25 * 2.0 + 0.75 * linear0) / 1.0);
  EXPECT_DOUBLE_EQ(run.outputs[1], (0.5 * 2.0 + 0.5 * linear1) / 1.0);
  // outputs is column-major, so output 1 starts at element 2. Counting the strength 0.25 of rule 0
  // in the denominator would give 0.75 * 7 / 1 = 5.25 instead of 7.
  EXPECT_EQ(run.outputs[2], 7.0);
  EXPECT_EQ(run.outputs[3], 7.0);
}

// ---- Failures --------------------------------------------------------------------

TEST(FlsEngineFailure, StopsAtTheFirstFailingCallWithItsMessage) {
  // spoil makes one change to a fresh half-fired system, and message is the one text that change
  // must produce.
  struct Case {
    std::string what;
    std::function<void(HandSystem &)> spoil;
    std::string message;
  };
  // The cases cover both stages. Code 5 in the last one is valid for Takagi-Sugeno but unknown to
  // a Mamdani system.
  const std::vector<Case> cases = {
      {"t-norm parameter", [](HandSystem &s) { s.codes[kTNormClass] = 1; },
       "yagger t-norm class need parameter>0."},
      {"antecedent parameters",
       [](HandSystem &s) { s.antecedent(0, 0, 1, {2.0, 1.0, 0.0}); },
       "code 1000"},
      {"membership code", [](HandSystem &s) { s.antecedent(0, 0, 14, {}); },
       "Unknow Member Function Type."},
      {"complement class",
       [](HandSystem &s) {
         // The term is negated so that the complement is applied at all; with a positive code
         // class 3 would not come into play.
         s.antecedent(0, 0, -1, {0.0, 1.0, 2.0});
         s.codes[kComplementClass] = 3;
       },
       "Unknow complement class."},
      {"defuzzification code", [](HandSystem &s) { s.codes[kDefuzzification] = 5; },
       "Unknow method."},
  };
  for (const Case &c : cases) {
    HandSystem system = half_fired_triangle();
    c.spoil(system);
    const Evaluation run = evaluate(system, 1, {0.5}, {11});
    EXPECT_FALSE(run.ok) << c.what;
    // Exactly one message is expected, so the engine must not carry on and report a second
    // problem.
    EXPECT_EQ(run.messages, std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(run.outputs, std::vector<double>{kUnwritten}) << c.what;
  }
}

// Calls the exported entry point directly. Every argument goes by address, sizes included, and
// errors reach the host instead of a recorder.
TEST(FlsEngineAbi, ReportsThroughTheHostAndSetsTheFlag) {
  const HandSystem system = half_fired_triangle();
  const double sample = 0.5;
  // width must match the slots of the Mamdani system built above. resolution is passed twice, as
  // the list with one entry per output and as the largest entry.
  const int width = 4, resolution = 11, nin = 1, nout = 1, nrules = 1, nsamples = 1;
  // Single doubles can stand in for these arrays because all the counts are 1; mamdani_work alone
  // needs three segments of 11 points.
  double term_grades = 0, firing = 0, sugeno_work = 0, output = kUnwritten;
  std::vector<double> mamdani_work(3 * resolution);
  // Starts at a value that neither outcome uses, so the check for 0 proves that the call wrote the
  // flag.
  int ierr = -1;
  flsengine_(&sample, system.codes.data(), system.params.data(), system.weights.data(),
             system.rules.data(), system.ranges.data(), system.antecedents.data(),
             system.consequents.data(), &width, &resolution, &nin, &nout, &nrules, &nsamples,
             &term_grades, &firing, &sugeno_work, mamdani_work.data(), &resolution, &output,
             &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(output, 5.0);
  EXPECT_EQ(firing, 0.5);
  // Has to be checked before the second call, which does raise an error.
  EXPECT_TRUE(testing::raised_nothing());

  HandSystem failing = system;
  // Code 9 fails in defuzzification, after the firing strengths have been computed, so a failure
  // late in the run must still set the flag.
  failing.codes[kDefuzzification] = 9;
  flsengine_(&sample, failing.codes.data(), failing.params.data(), failing.weights.data(),
             failing.rules.data(), failing.ranges.data(), failing.antecedents.data(),
             failing.consequents.data(), &width, &resolution, &nin, &nout, &nrules, &nsamples,
             &term_grades, &firing, &sugeno_work, mamdani_work.data(), &resolution, &output,
             &ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_TRUE(testing::raised(testing::Channel::Direct, "Unknow method."));
}

}  // namespace
}  // namespace ovrin::fls
