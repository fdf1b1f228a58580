// The seven arrays that flsencode returns: contents for small hand systems,
// sizes for the example systems.
#include <gtest/gtest.h>

#include <cmath>

#include "fls/fls_fixtures.h"

namespace ovrin::testing {
namespace {

// Rows and columns of one returned array; the defaulted comparison lets one EXPECT_EQ check a
// whole list of sizes.
struct Shape {
  int rows, cols;
  bool operator==(const Shape &) const = default;
};
// gtest prints a mismatch through this operator, so a wrong size reads as "4 x 8" instead of raw
// bytes.
std::ostream &operator<<(std::ostream &os, const Shape &s) {
  return os << s.rows << " x " << s.cols;
}

// Asks for all seven results and copies them in order. A failed call is recorded without ending
// the test and yields an empty vector, so callers that index the arrays must first assert the size
// 7.
std::vector<Value> encode(const Value &system) {
  auto r = call("flsencode", {system}, 7);
  EXPECT_TRUE(succeeded(r));
  std::vector<Value> arrays;
  if (r.ok())
    for (std::size_t j = 0; j < 7; ++j) arrays.push_back(r.output(j));
  return arrays;
}

std::vector<Shape> shapes(const std::vector<Value> &arrays) {
  std::vector<Shape> out;
  for (const auto &a : arrays) out.push_back({a.rows(), a.cols()});
  return out;
}

TEST(EncodedFls, HandMamdaniSystem) {
  const auto a = encode(hand_mamdani());
  ASSERT_EQ(a.size(), 7u);
  // type, s-norm max, t-norm min, complement one, min, max, centroide
  EXPECT_EQ(a[0], Value::column({0, 5, 5, 0, 0, 0, 0}));
  EXPECT_EQ(a[1], Value::column({0, 0, 0}));
  EXPECT_EQ(a[2], Value::column({1, 0.5, 2}));
  // x1: trimf, -gaussmf, absent; x2: sigmf, absent (0.9), trapmf;
  // y: trimf, -gaussmf, gaussmf; connectives 1, 0 (-0.5), 1 (1.5).
  EXPECT_EQ(a[3], matrix({{1, 5, 1, 1}, {-3, 0, -3, 0}, {0, 2, 3, 1}}));
  EXPECT_EQ(a[4], Value::row({0, 10}));
  // Slots: (x1, r1..r3), then (x2, r1..r3), each four rows.
  EXPECT_EQ(a[5], Value::real(4, 6, {0, 1, 2, 0,  1, 0.5, 0, 0,  0, 0, 0, 0,
                                     2, 1, 0, 0,  0, 0, 0, 0,    0, 1, 2, 3}));
  // Rules 2 and 3 store the same gaussmf parameters 5 and 2; the complement of rule 2 shows up as
  // the minus sign in a[3] and leaves its slot unchanged.
  EXPECT_EQ(a[6], Value::real(4, 3, {0, 5, 10, 0,  5, 2, 0, 0,  5, 2, 0, 0}));
}

TEST(EncodedFls, TakagiSugenoSlotsHaveNinPlusOneRows) {
  const auto a = encode(hand_sugeno());
  ASSERT_EQ(a.size(), 7u);
  EXPECT_EQ(a[0], Value::column({1, 5, 5, 0, 0, 0, 5}));
  // The sign of a Takagi-Sugeno consequent is kept.
  EXPECT_EQ(a[3], matrix({{1, 0, 12, 1}, {0, 3, -13, 1}}));
  // Two inputs give slots of 2 + 1 = 3 rows. The constant 4 fills the first row and zeros pad the
  // rest; the linear consequent uses all three.
  EXPECT_EQ(a[6], Value::real(3, 2, {4, 0, 0,  1, 2, 3}));
}

TEST(EncodedFls, ClassParametersAreTheirFirstElementOrZero) {
  struct Case {
    const char *snorm;
    Value par;
    double stored;
  };
  const Case cases[] = {
      {"yager", Value::row({0.3, 7}), 0.3},
      {"dubois", Value::empty(), 0.0},
      {"yager", Value::real(2, 2, {4, 5, 6, 7}), 4.0},
      {"max", Value::scalar(9), 0.0},  // max takes no parameter
  };
  for (const auto &c : cases) {
    Value s = hand_mamdani();
    s.set_field("SNorm", Value::string(c.snorm));
    s.set_field("SNormPar", c.par);
    s.set_field("TNorm", Value::string("dubois"));
    // The t-norm and complement parameters differ from the s-norm values in the table, so a swap
    // of positions in a[1] would show.
    s.set_field("TNormPar", Value::scalar(0.25));
    s.set_field("Comp", Value::string("sugeno"));
    s.set_field("CompPar", Value::scalar(-0.5));
    s.set_field("ImpMethod", Value::string("prod"));
    s.set_field("AggMethod", Value::string("probor"));
    s.set_field("defuzzMethod", Value::string("lomx"));
    const auto a = encode(s);
    ASSERT_EQ(a.size(), 7u) << c.snorm;
    EXPECT_EQ(a[1], Value::column({c.stored, 0.25, -0.5})) << c.snorm;
    const double snorm_code = std::string(c.snorm) == "max" ? 5 : std::string(c.snorm) == "yager" ? 1 : 0;
    // After the type and the s-norm come dubois 0, sugeno 2, prod 1, probor 3 and lomx 4.
    EXPECT_EQ(a[0], Value::column({0, snorm_code, 0, 2, 1, 3, 4})) << c.snorm;
  }
}

TEST(EncodedFls, ParametersAreTheFirstElementsInColumnOrder) {
  Value s = hand_mamdani();
  // The 2 x 3 matrix is 0, 9, 1, 9, 2, 9 in column order. trimf takes three parameters, so 0, 9, 1
  // are stored, not the first row 0, 1, 2; the fourth row of the slot is padding.
  s.field("input")->items()[0].field("mf")->items()[0] = Value::typed_list(
      "mf", {{"type", Value::string("trimf")}, {"par", Value::real(2, 3, {0, 9, 1, 9, 2, 9})}});
  const auto a = encode(s);
  ASSERT_EQ(a.size(), 7u);
  EXPECT_EQ(std::vector<double>(a[5].reals().begin(), a[5].reals().begin() + 4),
            (std::vector<double>{0, 9, 1, 0}));
}

TEST(EncodedFls, OutputRangesHoldLowerBoundsThenUpperBounds) {
  Value s = hand_mamdani();
  s.field("output")->items().push_back(output({-1, 1}, {mf("trimf", {-1, 0, 1})}));
  // A second output adds a column to each rule. Rules name terms by number while a[3] holds
  // function codes: term 2 of input 2 becomes 5 (sigmf), and -1 on output 2 becomes a complemented
  // trimf.
  s.set_field("rule", rules({{1, 0, 1, 0, 1, 1}, {0, 2, 0, -1, 1, 1}}));
  const auto a = encode(s);
  ASSERT_EQ(a.size(), 7u);
  EXPECT_EQ(a[4], matrix({{0, 10}, {-1, 1}}));
  // Pins the memory order, which the engine relies on when it reads the lower bound of output o at
  // o and the upper at nout + o.
  EXPECT_EQ(a[4].reals(), (std::vector<double>{0, -1, 10, 1}));
  // Output 2 of rule 1 is absent: code 0 and an all-zero slot.
  EXPECT_EQ(a[3], matrix({{1, 0, 1, 0, 1}, {0, 5, 0, -1, 1}}));
  EXPECT_EQ(a[6].reals(), (std::vector<double>{0, 5, 10, 0,  0, 0, 0, 0,
                                               0, 0, 0, 0,   -1, 0, 1, 0}));
}

TEST(EncodedFls, SizesOfTheSmallestSystem) {
  const Value s = Value::typed_list(
      "fls", {{"type", Value::string("ts")},
              {"SNorm", Value::string("max")},
              {"TNorm", Value::string("min")},
              {"Comp", Value::string("one")},
              {"defuzzMethod", Value::string("wsum")},
              {"input", Value::list({input({mf("smf", {0, 1})})})},
              {"output", Value::list({output({0, 1}, {mf("linear", {2, 1})})})},
              {"rule", rules({{1, 1, 1, 1}})}});
  // The system has no ImpMethod, AggMethod or class parameters, yet the codes still number 7 and
  // the parameters 3. One input makes the consequent slot 1 + 1 = 2 rows.
  EXPECT_EQ(shapes(encode(s)),
            (std::vector<Shape>{{7, 1}, {3, 1}, {1, 1}, {1, 3}, {1, 2}, {4, 1}, {2, 1}}));
}

TEST(EncodedFls, SizesOfTheExamples) {
  // The sizes follow from the counts: controller25 has 31 rules and 3 inputs, so its rules take 3
  // + 1 + 1 = 5 columns and its antecedents 3 * 31 = 93 slots.
  struct Case {
    const char *name;
    std::vector<Shape> expected;
  };
  const Case cases[] = {
      {"tipper", {{7, 1}, {3, 1}, {4, 1}, {4, 4}, {1, 2}, {4, 8}, {4, 4}}},
      {"sugeno", {{7, 1}, {3, 1}, {4, 1}, {4, 4}, {1, 2}, {4, 8}, {3, 4}}},
      {"controller25", {{7, 1}, {3, 1}, {31, 1}, {31, 5}, {1, 2}, {4, 93}, {4, 31}}},
  };
  for (const auto &c : cases) EXPECT_EQ(shapes(encode(example(c.name))), c.expected) << c.name;
}

// Each call breaks one count and keeps the other right, so a refusal can be put down to that
// count.
TEST(EncodedFls, FlsencodeWantsOneArgumentAndSevenResults) {
  EXPECT_TRUE(refused_by_host(call("flsencode", {hand_mamdani()}, 1)));
  EXPECT_TRUE(refused_by_host(call("flsencode", {hand_mamdani()}, 8)));
  EXPECT_TRUE(refused_by_host(call("flsencode", {hand_mamdani(), hand_mamdani()}, 7)));
  EXPECT_TRUE(refused_by_host(call("flsencode", {}, 7)));
}

}  // namespace
}  // namespace ovrin::testing
