// FCL files: the dialect read (comments, any case, statements with and
// without ';', ACCU in either block, ranges from points), point lists as
// triangles, trapezoids and shoulders (graded as the points say), the round
// trip of the example systems, and the refusals with their line and item.
#include "formats/fcl_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/format_error.h"
#include "formats/fuzzylite_terms.h"
#include "formats/json_system.h"
#include "formats/number_text.h"
#include "support/host_testing.h"

namespace ovrin::formats {
namespace {

using host::Value;
using ovrin::testing::call;

// One element is one source line, so index k is line k + 1, the number the parser reports. The
// refusal table below relies on this: adding or removing a line here shifts its numbers. x states
// its range, y has none, and z takes its range from its points.
const std::vector<std::string> kFixture{
    "(* a controller in the standard's style,",                // 1
    "   over two lines *)",                                    // 2
    "FUNCTION_BLOCK fixture",                                  // 3
    "VAR_INPUT",                                               // 4
    "  x : REAL;",                                             // 5
    "  y : real;",                                             // 6
    "END_VAR",                                                 // 7
    "VAR_OUTPUT",                                              // 8
    "  z : REAL;",                                             // 9
    "END_VAR",                                                 // 10
    "FUZZIFY x",                                               // 11
    "  TERM low := (0, 1) (4, 0);",                            // 12
    "  TERM mid := (2, 0) (5, 1) (8, 0);",                     // 13
    "  TERM high := (6, 0) (9, 1) (10, 1);",                   // 14
    "  RANGE := (0 .. 10);",                                   // 15
    "END_FUZZIFY",                                             // 16
    "FUZZIFY y",                                               // 17
    "  TERM g := Gaussian 0 1;",                               // 18
    "END_FUZZIFY",                                             // 19
    "DEFUZZIFY z",                                             // 20
    "  TERM small := (0,0) (0.25,1) (0.5,0);",                 // 21
    "  TERM large := (0.5,0) (0.75,1) (1,0);",                 // 22
    "  METHOD : COG;",                                         // 23
    "  DEFAULT := 0;",                                         // 24
    "END_DEFUZZIFY",                                           // 25
    "RULEBLOCK first",                                         // 26
    "  AND : PROD;",                                           // 27
    "  OR : ASUM;",                                            // 28
    "  ACT : MIN;",                                            // 29
    "  ACCU : MAX;",                                           // 30
    "  RULE 1 : IF x IS low AND y IS NOT g THEN z IS small;",  // 31
    "  rule 2: if x is mid or y is g then z is large",         // 32
    "  RULE 3 : IF x IS high THEN z IS large WITH 1.0;",       // 33
    "END_RULEBLOCK",                                           // 34
    "END_FUNCTION_BLOCK // done",                              // 35
};

// Joins the fixture into one text, with line `line`, counted from 1, replaced by `text`. The
// default 0 matches no line, because k + 1 starts at 1. An empty `text` still leaves a line break,
// so the lines after it keep their numbers.
std::string fixture_with(std::size_t line = 0, const std::string &text = "") {
  std::string s;
  for (std::size_t k = 0; k < kFixture.size(); ++k)
    s += (k + 1 == line ? text : kFixture[k]) + "\n";
  return s;
}

// Both sides pass through write_system_json, so the layout of the expected text has no effect. A
// rule row holds the input terms, the output term, the connective and the weight: rule 1 has -1
// for NOT g and connective 1 for AND, rule 2 has 0 for OR, and rule 3 has term 0 for the y it does
// not test.
TEST(FclSystem, ReadsTheDialect) {
  const Value system = parse_system_fcl(fixture_with(), "fixture.fcl");
  // Shoulders reach one range width beyond the range; y has no range (no
  // RANGE, no points); z spans its points.
  std::string expected =
      R"({"name": "fixture", "type": "m", "SNorm": "asum", "TNorm": "aprod", "Comp": "one",
          "ImpMethod": "min", "AggMethod": "max", "defuzzMethod": "centroide",
          "input": [{"name": "x", "range": [0, 10], "mf": [
                       {"name": "low", "type": "trapmf", "par": [-10, 0, 0, 4]},
                       {"name": "mid", "type": "trimf", "par": [2, 5, 8]},
                       {"name": "high", "type": "trapmf", "par": [6, 9, 10, 20]}]},
                    {"name": "y", "mf": [{"name": "g", "type": "gaussmf", "par": [0, WIDTH]}]}],
          "output": [{"name": "z", "range": [0, 1], "mf": [
                       {"name": "small", "type": "trimf", "par": [0, 0.25, 0.5]},
                       {"name": "large", "type": "trimf", "par": [0.5, 0.75, 1]}]}],
          "rule": [[1, -1, 1, 1, 1], [2, 1, 2, 0, 1], [3, 0, 2, 0, 1]]})";
  // Gaussian 0 1 has sigma 1, and our gaussmf takes sqrt(2) times sigma as its width. format_real
  // supplies the digits, so no decimal rounded by hand decides the comparison.
  expected.replace(expected.find("WIDTH"), 5, format_real(std::sqrt(2.0)));
  EXPECT_EQ(write_system_json(system), write_system_json(parse_system_json(expected, "expected")));
}

// A point list grades the piecewise-linear line through its points, the
// first and last grade held beyond them: ours must grade the same over the
// range (shoulders differ only outside it).
TEST(FclSystem, PointListsGradeAsTheirLines) {
  struct Case {
    std::vector<std::array<double, 2>> points;
    const char *type;  // nullptr: refused
    std::vector<double> par;
  };
  // The range is 10 wide, so a shoulder that starts at 0 gets its foot at 0 - 10 = -10, and one
  // that ends at 12 gets it at 12 + 10 = 22. Points that add nothing drop out, such as (2.5, 1)
  // inside a plateau. A vertical step is taken at the bound 0 but refused at 3, inside the range;
  // a peak of 0.8, a valley and points that run backwards are refused too.
  const Case cases[] = {
      {{{0, 0}, {5, 1}, {10, 0}}, "trimf", {0, 5, 10}},
      {{{0, 0}, {2, 1}, {3, 1}, {5, 0}}, "trapmf", {0, 2, 3, 5}},
      {{{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 0}}, "trimf", {1, 2, 3}},
      {{{0, 0}, {2, 1}, {2.5, 1}, {3, 1}, {5, 0}}, "trapmf", {0, 2, 3, 5}},
      {{{0, 1}, {4, 0}}, "trapmf", {-10, 0, 0, 4}},
      {{{-2, 1}, {4, 0}}, "trapmf", {-12, -2, -2, 4}},
      {{{0, 0}, {0, 1}, {5, 0}}, "trapmf", {-10, 0, 0, 5}},
      {{{6, 0}, {12, 1}}, "trapmf", {6, 12, 12, 22}},
      {{{3, 0}, {3, 1}, {5, 0}}, nullptr, {}},
      {{{0, 0}, {5, 0.8}, {10, 0}}, nullptr, {}},
      {{{0, 1}, {5, 0}, {10, 1}}, nullptr, {}},
      {{{5, 0}, {3, 1}}, nullptr, {}},
  };
  const std::array<double, 2> range{0, 10};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.points));
    if (c.type == nullptr) {
      EXPECT_THROW(term_of_points(c.points, range), TermRefusal);
      continue;
    }
    const ShapeTerm t = term_of_points(c.points, range);
    EXPECT_EQ(membership::mf_type_name(t.type), c.type);
    EXPECT_EQ(t.par, c.par);
    // 0.25 is exact in binary, so x meets corners such as 2.5 without rounding and the last step
    // is 10 itself.
    for (double x = range[0]; x <= range[1]; x += 0.25) {
      double line = c.points.front()[1];
      // Walks the segments from left to right. Where two points share an x the later one wins: for
      // (0, 0) (0, 1) (5, 0) the grade at 0 is 1. The slope is computed only for x strictly
      // between p[0] and q[0], so the divisor is positive. Between (3, 1) and (5, 0), x = 4 gives
      // 1 - 1 * 1 / 2 = 0.5.
      for (std::size_t k = 1; k < c.points.size(); ++k) {
        const auto &p = c.points[k - 1], &q = c.points[k];
        if (x >= q[0])
          line = q[1];
        else if (x > p[0])
          line = p[1] + (q[1] - p[1]) * (x - p[0]) / (q[0] - p[0]);
        if (x < q[0]) break;
      }
      // The host function grades the same shape by its own formula, whose rounding may differ from
      // the line's; hence a tolerance instead of equality.
      const auto r = call("mfeval", {Value::scalar(x), Value::string(c.type), Value::row(t.par)});
      ASSERT_TRUE(r.ok());
      EXPECT_NEAR(r.output(0).reals()[0], line, 1e-15) << "at " << x;
    }
  }
}

TEST(FclSystem, ExampleSystemsGoThereAndBack) {
  for (const char *name : {"tipper", "controller25", "sugeno"}) {
    SCOPED_TRACE(name);
    const Value original =
        read_system_json(std::string(OVRIN_SOURCE_DIR) + "/examples/" + name + ".json");
    const std::string text = write_system_fcl(original, "unused");
    const Value back = parse_system_fcl(text, "back.fcl");
    // Equal text shows that reading keeps what the writer puts out, but not what the writer may
    // have left out. Evaluating the original beside the copy, below, covers that.
    EXPECT_EQ(write_system_fcl(back, "unused"), text);
    const std::size_t nin = original.field("input")->items().size();
    const Value x = Value::real(2, static_cast<int>(nin), std::vector<double>(2 * nin, 0.7));
    const auto a = call("evalfls", {x, original});
    const auto b = call("evalfls", {x, back});
    ASSERT_TRUE(a.ok() && b.ok());
    for (std::size_t k = 0; k < a.output(0).reals().size(); ++k)
      EXPECT_NEAR(a.output(0).reals()[k], b.output(0).reals()[k], 1e-12);
  }
}

TEST(FclSystem, RefusesWhatHasNoCounterpart) {
  struct Case {
    std::size_t line;
    const char *text;
    int error_line;
    const char *item;
    const char *message;
  };
  const Case cases[] = {
      {30, "  ACCU : BSUM;", 30, "ACCU", "BSUM has no counterpart here"},
      {23, "  METHOD : COA;", 23, "METHOD", "COA has no counterpart here"},
      {27, "  AND : HPROD;", 27, "AND", "HPROD has no counterpart here"},
      {13, "  TERM mid := (2, 0) (5, 0.8) (8, 0);", 13, "TERM mid of x", "form no triangle"},
      {13, "  TERM mid := (2, 0) (5, 1) (8, zero);", 13, "TERM mid of x", "must be numbers"},
      {18, "  TERM g := Cosine 0 1;", 18, "TERM g of y", "the term type Cosine"},
      {21, "  TERM small := 0.25;", 21, "TERM small of z", "a singleton outside a COGS"},
      {6, "  y : INT;", 6, "y", "type INT has no counterpart"},
      {24, "  COLOUR := red;", 24, "COLOUR", "is not a statement of DEFUZZIFY"},
      {31, "  RULE 1 : IF x IS low THEN z IS small WITH 0.5;", 31, "RULE 1",
       "a Mamdani rule has no weight"},
      {32, "  rule 2: if x is mid and y is g or x is low then z is large", 32, "RULE 2",
       "mixing and and or"},
      {20, "DEFUZZIFY w", 20, "DEFUZZIFY w", "is no VAR_OUTPUT"},
      {35, "", 34, "", "END_FUNCTION_BLOCK is missing"},
      {27, "", 31, "RULE 1", "joined by and, but no conjunction is given"},
      {29, "  ACT : MIN; ACCU : MAX;", 29, "ACT", "holds two statements"},
      {7, "END_VAR VAR_OUTPUT", 7, "END_VAR", "holds two statements"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse_system_fcl(fixture_with(c.line, c.text), "bad.fcl");
      ADD_FAILURE() << "accepted";
    } catch (const FormatError &e) {
      EXPECT_EQ(e.file(), "bad.fcl");
      EXPECT_EQ(e.line(), c.error_line);
      // The item must match exactly, with the keyword in capitals even where the line says "rule
      // 2"; the message need only contain the fragment.
      EXPECT_EQ(e.field(), c.item);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The writer shares the FLL writer's checks (fll_system_test.cpp); what it
// adds is its own table of names.
TEST(FclSystem, RefusesOnWritingANameWithoutCounterpart) {
  Value system = parse_system_fcl(fixture_with(), "fixture.fcl");
  // This name can be written, and it stays in the system, so the refusal below is due to
  // defuzzMethod alone.
  system.set_field("AggMethod", Value::string("sum"));
  EXPECT_NE(write_system_fcl(system, "s").find("ACCU : UnboundedSum;"), std::string::npos);
  system.set_field("defuzzMethod", Value::string("bisector"));
  try {
    write_system_fcl(system, "s", "in.json");
    ADD_FAILURE() << "written";
  } catch (const FormatError &e) {
    EXPECT_EQ(e.field(), "defuzzMethod");
    EXPECT_NE(std::string(e.what()).find("has no FCL counterpart"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace ovrin::formats
