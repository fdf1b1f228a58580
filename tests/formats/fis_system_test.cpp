// FIS text files: the conversions to and from our conventions, the refusal
// of what has no counterpart (with the line or field that holds it), and
// the round trip of the example systems to the last bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/fis_system.h"
#include "formats/format_error.h"
#include "formats/json_system.h"
#include "formats/number_text.h"
#include "support/host_testing.h"

namespace ovrin::formats {
namespace {

using host::Value;

// Our own writer's form; line numbers matter to the refusal table below.
const std::string kFixture =
    "[System]\n"                        // 1
    "Name='fixture'\n"                  // 2
    "Type='mamdani'\n"                  // 3
    "Version=2.0\n"                     // 4
    "NumInputs=2\n"                     // 5
    "NumOutputs=1\n"                    // 6
    "NumRules=2\n"                      // 7
    "AndMethod='prod'\n"                // 8
    "OrMethod='probor'\n"               // 9
    "ImpMethod='prod'\n"                // 10
    "AggMethod='probor'\n"              // 11
    "DefuzzMethod='centroid'\n"         // 12
    "\n"                                // 13
    "[Input1]\n"                        // 14
    "Name='a'\n"                        // 15
    "Range=[0 10]\n"                    // 16
    "NumMFs=3\n"                        // 17
    "MF1='g':'gaussmf',[2 5]\n"         // 18
    "MF2='g2':'gauss2mf',[1 2 3 4]\n"   // 19
    "MF3='bell':'gbellmf',[2 3 5]\n"    // 20
    "\n"                                // 21
    "[Input2]\n"                        // 22
    "Name='b'\n"                        // 23
    "Range=[-1 1]\n"                    // 24
    "NumMFs=1\n"                        // 25
    "MF1='t':'trimf',[-1 0 1]\n"        // 26
    "\n"                                // 27
    "[Output1]\n"                       // 28
    "Name='y'\n"                        // 29
    "Range=[0 1]\n"                     // 30
    "NumMFs=1\n"                        // 31
    "MF1='s':'smf',[0.2 0.8]\n"         // 32
    "\n"                                // 33
    "[Rules]\n"                         // 34
    "1 -1, 1 (1) : 1\n"                 // 35
    "3 0, -1 (1) : 2\n";                // 36

std::string replaced(std::string text, const std::string &from, const std::string &to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A term with its parameters as a row in our order, not in that of FIS: for a Gaussian the centre
// first, then the width.
Value mf(const std::string &name, const std::string &type, std::vector<double> par) {
  return Value::typed_list("mf", {{"name", Value::string(name)},
                                  {"type", Value::string(type)},
                                  {"par", Value::row(std::move(par))}});
}

Value var(const std::string &name, double lo, double hi, std::vector<Value> mfs) {
  return Value::typed_list("var", {{"name", Value::string(name)},
                                   {"range", Value::row({lo, hi})},
                                   {"mf", Value::list(std::move(mfs))}});
}

TEST(FisSystem, ReadsEveryConversionIntoOurConventions) {
  const double r2 = std::sqrt(2.0);
  // FIS gives sigma before the centre, and our width is sigma times sqrt(2): gaussmf [2 5] becomes
  // [5, 2 * r2], and gauss2mf [1 2 3 4] becomes [2, r2, 4, 3 * r2]. A bell [2 3 5] becomes [5, 2,
  // 6]: the centre moves to the front and the slope 3 doubles to the exponent 6. The rule matrix
  // is stored by columns, so the first pair 1, 3 is the first input's term in rules 1 and 2.
  const Value expected = Value::typed_list(
      "fls",
      {{"name", Value::string("fixture")},
       {"type", Value::string("m")},
       {"SNorm", Value::string("asum")},
       {"TNorm", Value::string("aprod")},
       {"Comp", Value::string("one")},
       {"ImpMethod", Value::string("prod")},
       {"AggMethod", Value::string("probor")},
       {"defuzzMethod", Value::string("centroide")},
       {"input", Value::list({var("a", 0, 10,
                                  {mf("g", "gaussmf", {5, 2 * r2}),
                                   mf("g2", "gauss2mf", {2, 1 * r2, 4, 3 * r2}),
                                   mf("bell", "gbellmf", {5, 2, 6})}),
                              var("b", -1, 1, {mf("t", "trimf", {-1, 0, 1})})})},
       {"output", Value::list({var("y", 0, 1, {mf("s", "smf", {0.2, 0.8})})})},
       // Connective 2 (OR) is our 0; negative terms stay negative.
       {"rule", Value::real(2, 5, {1, 3, -1, 0, 1, -1, 1, 0, 1, 1})}});
  EXPECT_EQ(parse_system_fis(kFixture, "fixture.fis"), expected);
}

TEST(FisSystem, WritesBackTheSameText) {
  // The system carries its own name, so the name passed as second argument must not show up in the
  // text. Equality of the whole text also requires that widths and exponents divide back to the
  // numbers of the fixture.
  EXPECT_EQ(write_system_fis(parse_system_fis(kFixture, "fixture.fis"), "unused"), kFixture);
}

TEST(FisSystem, ReadsTheLayoutOfOtherToolboxes) {
  // Comments, blanks around '=' and ':', indentation, "[Input 1]", commas in
  // a parameter list, Windows line ends.
  std::string styled =
      "% written elsewhere\n"
      "# and commented\n"
      "[System]\n"
      "  Name = 'fixture'\n  Type = 'mamdani'\n  Version = 1.0\n"
      "  NumInputs = 2\n  NumOutputs = 1\n  NumRules = 2\n"
      "  AndMethod = 'prod'\n  OrMethod = 'probor'\n  ImpMethod = 'prod'\n"
      "  AggMethod = 'probor'\n  DefuzzMethod = 'centroid'\n"
      "[Input 1]\n  Name = 'a'\n  Range = [ 0 10 ]\n  NumMFs = 3\n"
      "  MF1 = 'g'    : 'gaussmf', [2 5]\n"
      "  MF2 = 'g2'   : 'gauss2mf', [1, 2, 3, 4]\n"
      "  MF3 = 'bell' : 'gbellmf', [2 3 5]\n"
      "[Input 2]\n  Name = 'b'\n  Range = [-1 1]\n  NumMFs = 1\n"
      "  MF1 = 't' : 'trimf', [-1 0 1]\n"
      "[Output 1]\n  Name = 'y'\n  Range = [0 1]\n  NumMFs = 1\n"
      "  MF1 = 's' : 'smf', [0.2 0.8]\n"
      "[Rules]\n  1 -1, 1 (1) : 1\n  3  0, -1 (1) : 2\n";
  // The line feed just handled now stands at at + 1, so the search resumes at at + 2. Resuming one
  // earlier would find the same line feed again and the loop would not end.
  for (std::size_t at = styled.find('\n'); at != std::string::npos; at = styled.find('\n', at + 2))
    styled.replace(at, 1, "\r\n");
  // The two texts also differ in Version, 1.0 against 2.0, so equality shows that the version
  // leaves no trace in the system.
  EXPECT_EQ(parse_system_fis(styled, "styled.fis"), parse_system_fis(kFixture, "fixture.fis"));
}

TEST(FisSystem, MapsMethodNamesBothWays) {
  // A Takagi-Sugeno base, whose second rule may have weight 0.5, which a Mamdani rule may not. Its
  // linear output takes three numbers: one for each of the two inputs and a constant.
  const std::string sugeno = replaced(
      replaced(replaced(kFixture, "Type='mamdani'", "Type='sugeno'"),
               "MF1='s':'smf',[0.2 0.8]", "MF1='s':'linear',[1 2 3]"),
      "3 0, -1 (1) : 2", "3 0, -1 (0.5) : 2");
  struct Case {
    const char *line;     // a line of the fixture
    const char *fis;      // the name that replaces the fixture's
    const char *field;    // our field
    const char *ours;     // and the name it holds
    double parameter;     // the norm's parameter; NaN for none
    const char *written;  // the name written back
  };
  // NaN can mark a missing parameter because no row of the table expects it as a value. It must be
  // tested with isnan, since NaN compares unequal to itself.
  const double none = NAN;
  // Reading accepts several names for one method, but writing gives one of them back:
  // algebraic_product is read as aprod and written as prod. The bounded operations are our yager
  // norms with parameter 1. For grades 0.7 and 0.6 that t-norm gives 1 - min(1, 0.3 + 0.4) = 0.3,
  // the same as 0.7 + 0.6 - 1.
  const Case cases[] = {
      {"AndMethod='prod'", "min", "TNorm", "min", none, "min"},
      {"AndMethod='prod'", "algebraic_product", "TNorm", "aprod", none, "prod"},
      {"AndMethod='prod'", "einstein_product", "TNorm", "eprod", none, "einstein_product"},
      {"AndMethod='prod'", "drastic_product", "TNorm", "dprod", none, "drastic_product"},
      {"AndMethod='prod'", "bounded_difference", "TNorm", "yager", 1, "bounded_difference"},
      {"OrMethod='probor'", "max", "SNorm", "max", none, "max"},
      {"OrMethod='probor'", "algebraic_sum", "SNorm", "asum", none, "probor"},
      {"OrMethod='probor'", "einstein_sum", "SNorm", "esum", none, "einstein_sum"},
      {"OrMethod='probor'", "drastic_sum", "SNorm", "dsum", none, "drastic_sum"},
      {"OrMethod='probor'", "bounded_sum", "SNorm", "yager", 1, "bounded_sum"},
      {"ImpMethod='prod'", "min", "ImpMethod", "min", none, "min"},
      {"ImpMethod='prod'", "algebraic_product", "ImpMethod", "prod", none, "prod"},
      {"AggMethod='probor'", "max", "AggMethod", "max", none, "max"},
      {"AggMethod='probor'", "sum", "AggMethod", "sum", none, "sum"},
      {"AggMethod='probor'", "algebraic_sum", "AggMethod", "probor", none, "probor"},
      {"DefuzzMethod='centroid'", "bisector", "defuzzMethod", "bisector", none, "bisector"},
      {"DefuzzMethod='centroid'", "mom", "defuzzMethod", "mom", none, "mom"},
      {"DefuzzMethod='centroid'", "som", "defuzzMethod", "som", none, "som"},
      {"DefuzzMethod='centroid'", "lom", "defuzzMethod", "lom", none, "lom"},
      {"DefuzzMethod='centroid'", "wtaver", "defuzzMethod", "waver", none, "wtaver"},
      {"DefuzzMethod='centroid'", "wtsum", "defuzzMethod", "wsum", none, "wtsum"},
  };
  for (const auto &c : cases) {
    // The key with its equals sign, such as "AndMethod=", to which the quoted name of the case is
    // added.
    const std::string key = std::string(c.line).substr(0, std::string(c.line).find('=') + 1);
    const std::string text = replaced(sugeno, c.line, key + "'" + c.fis + "'");
    const Value system = parse_system_fis(text, "case.fis");
    ASSERT_NE(system.field(c.field), nullptr) << c.fis;
    EXPECT_EQ(system.field(c.field)->texts().front(), c.ours) << c.fis;
    // The parameter has a field of its own, such as TNormPar, which must be absent, not merely
    // empty, for a method without one.
    const Value *parameter = system.field(std::string(c.field) + "Par");
    if (std::isnan(c.parameter)) {
      EXPECT_EQ(parameter, nullptr) << c.fis;
    } else {
      ASSERT_NE(parameter, nullptr) << c.fis;
      EXPECT_EQ(parameter->reals(), std::vector<double>{c.parameter}) << c.fis;
    }
    // The rest of the text must come back untouched, so a case also fails if its method changes
    // another line.
    EXPECT_EQ(write_system_fis(system, ""), replaced(sugeno, c.line, key + "'" + c.written + "'"))
        << c.fis;
  }
  // Takagi-Sugeno systems use no implication or aggregation here: a name
  // without a counterpart reads as the names written for none.
  const std::string unused = replaced(replaced(sugeno, "ImpMethod='prod'", "ImpMethod='hamacher_product'"),
                                      "AggMethod='probor'", "AggMethod='einstein_sum'");
  // hamacher_product and einstein_sum are refused for a Mamdani system, in the table of refusals
  // further down, or have no counterpart in these two places; here they read as prod and sum. The
  // base already says prod, so only the AggMethod line differs in the text written back.
  const Value system = parse_system_fis(unused, "unused.fis");
  EXPECT_EQ(system.field("ImpMethod")->texts().front(), "prod");
  EXPECT_EQ(system.field("AggMethod")->texts().front(), "sum");
  EXPECT_EQ(write_system_fis(system, ""), replaced(sugeno, "AggMethod='probor'", "AggMethod='sum'"));
  // Leaving both fields out must give the same text as holding prod and sum, the names the writer
  // puts where a system has none.
  Value without = system;
  without.remove_field("ImpMethod");
  without.remove_field("AggMethod");
  EXPECT_EQ(write_system_fis(without, ""), write_system_fis(system, ""));
}

TEST(FisSystem, ReadsShouldersAsTrapezoidsWithTheSameGradesOverTheRange) {
  // On [0 10] a vertical side at or beyond a bound moves outside the range
  // by one range width; the grades on [0 10] stay those of the shoulder.
  struct Case {
    const char *term;
    std::vector<double> ours;  // trapmf parameters
  };
  // With a range 10 wide, [0 0 1 3] gets its left foot at 0 - 10 = -10. A plateau that begins at
  // -2 may be cut to start at 0, as the grade is 1 on both sides of the bound. The peak of [5 12
  // 12] has to stay at 12, because moving it to 10 would steepen the slope: at 8.5 the grade is
  // 3.5 / 7 = 0.5. Only the foot moves, to 12 + 10 = 22.
  const Case cases[] = {
      {"'trapmf',[0 0 1 3]", {-10, 0, 1, 3}},
      {"'trapmf',[7 9 10 10]", {7, 9, 10, 20}},
      {"'trapmf',[-2 -2 1 3]", {-10, 0, 1, 3}},
      {"'trapmf',[0 0 10 10]", {-10, 0, 10, 20}},
      {"'trimf',[0 0 5]", {-10, 0, 0, 5}},
      {"'trimf',[5 10 10]", {5, 10, 10, 20}},
      {"'trimf',[5 12 12]", {5, 12, 12, 22}},
  };
  for (const auto &c : cases) {
    const std::string text =
        replaced(replaced(kFixture, "MF1='t':'trimf',[-1 0 1]", std::string("MF1='t':") + c.term),
                 "Range=[-1 1]", "Range=[0 10]");
    const Value system = parse_system_fis(text, "shoulder.fis");
    // Index 1 is the second input, b, whose term and range were replaced. The reference points
    // into `system`, which therefore has to outlive it.
    const Value &term = system.field("input")->items()[1].field("mf")->items()[0];
    // A triangle becomes a trapezoid as well: its peak is doubled so that the foot beyond the
    // range has a place of its own.
    EXPECT_EQ(term.field("type")->texts().front(), "trapmf") << c.term;
    EXPECT_EQ(term.field("par")->reals(), c.ours) << c.term;
  }
}

TEST(FisSystem, RefusesWhatHasNoCounterpartNamingTheLine) {
  struct Case {
    const char *line;
    const char *replacement;
    int error_line;
    const char *fragment;
  };
  const Case cases[] = {
      {"AndMethod='prod'", "AndMethod='hamacher_product'", 8,
       "'hamacher_product' has no counterpart here as AndMethod; 'min', 'prod', "
       "'algebraic_product', 'einstein_product', 'drastic_product', 'bounded_difference' convert"},
      {"OrMethod='probor'", "OrMethod='sum'", 9,
       "'sum' has no counterpart here as OrMethod (it converts as AggMethod); 'max', 'probor'"},
      {"ImpMethod='prod'", "ImpMethod='einstein_product'", 10,
       "'einstein_product' has no counterpart here as ImpMethod (it converts as AndMethod); "
       "'min', 'prod', 'algebraic_product' convert"},
      {"AggMethod='probor'", "AggMethod='bounded_sum'", 11,
       "as AggMethod (it converts as OrMethod); 'max', 'sum', 'probor', 'algebraic_sum' convert"},
      {"DefuzzMethod='centroid'", "DefuzzMethod='centroide'", 12, "has no counterpart"},
      {"Version=2.0", "Version=two", 4, "expected a number"},
      {"Version=2.0", "Version=2.0\nTypeReductionMethod='karnikmendel'", 5,
       "\"TypeReductionMethod\": is not a key of [System]"},
      {"Range=[-1 1]", "Range=[-1 1]\nLag=0", 25, "\"Lag\": is not a key of [Input2]"},
      {"MF1='t':'trimf',[-1 0 1]", "MF1='t':'trimf',[-0.5 -0.5 1]", 26,
       "term 't': trimf [-0.5 -0.5 1] has a vertical side inside the range [-1 1]"},
      {"MF1='t':'trimf',[-1 0 1]", "MF1='t':'trapmf',[-1 0 0.5 0.5]", 26,
       "vertical side inside the range"},
      {"Type='mamdani'", "Type='tsk'", 3, "neither 'mamdani' nor 'sugeno'"},
      {"MF1='t':'trimf',[-1 0 1]", "MF1='t':'fancymf',[-1 0 1]", 26, "'fancymf' has no counterpart"},
      {"MF1='t':'trimf',[-1 0 1]", "MF1='t':'trimf',[-1 0]", 26, "trimf takes 3 parameters, 2 given"},
      {"MF1='t':'trimf',[-1 0 1]", "MF1='t':'trimf',[-1 0 x]", 26, "\"x\" is not a number"},
      {"MF3='bell':'gbellmf',[2 3 5]", "MF3='bell':'gbellmf',[2 -3 5]", 20, "negative slope"},
      {"1 -1, 1 (1) : 1", "1.2 -1, 1 (1) : 1", 35, "hedged terms"},
      {"1 -1, 1 (1) : 1", "1 -1, 1 (0.5) : 1", 35, "weight 0.5: a Mamdani rule"},
      {"1 -1, 1 (1) : 1", "1 -1, 1 (1) : 3", 35, "must be 1 (AND) or 2 (OR)"},
      {"1 -1, 1 (1) : 1", "1, 1 (1) : 1", 35, "1 antecedents for 2 inputs"},
      {"1 -1, 1 (1) : 1", "1 -1 1 (1) : 1", 35, "expected \"antecedents, consequents"},
      {"NumRules=2", "NumRules=3", 34, "NumRules is 3 but [Rules] holds 2 rules"},
      {"NumMFs=1\nMF1='t'", "NumMFs=2\nMF1='t'", 22, "field \"MF2\": missing"},
      {"NumMFs=1\nMF1='t'", "NumMFs=1\nMF2='u':'trimf',[0 1 2]\nMF1='t'", 26, "no such membership function"},
      {"Range=[-1 1]", "Range=[-1]", 24, "expected [lower upper]"},
      {"Name='b'", "Name='b", 23, "single quotes"},
      {"Name='b'", "Name='b'\nName='c'", 24, "repeats the key of line 23"},
      {"[Input2]", "[Input3]", 22, "unexpected section [Input3]"},
      {"NumInputs=2", "NumInputs=-2", 5, "expected a count"},
      {"[System]\n", "Name='early'\n[System]\n", 1, "text before the first section"},
      // Other spellings of a key or section number would name the same
      // function or variable and be ignored.
      {"MF1='t':'trimf',[-1 0 1]", "MF1='t':'trimf',[-1 0 1]\nMF01='u':'trimf',[0 1 2]", 27, "MF1, MF2"},
      {"MF1='t':'trimf',[-1 0 1]", "MF1='t':'trimf',[-1 0 1]\nMF1.0='u':'trimf',[0 1 2]", 27, "MF1, MF2"},
      {"MF1='t':'trimf',[-1 0 1]", "MF1='t':'trimf',[-1 0 1]\nMF+1='u':'trimf',[0 1 2]", 27, "MF1, MF2"},
      {"[Input2]", "[Input02]", 22, "unexpected section [Input02]"},
      {"[Output1]", "[Output1.0]", 28, "unexpected section [Output1.0]"},
      {"[Output1]", "[Output1]\n[Output 1]", 29, "repeats the one of line 28"},
      // Names the writer could not give back.
      {"Name='b'", "Name=b'c", 23, "no quote and no line break"},
      {"Name='b'", "Name='b\rc'", 23, "no quote and no line break"},
      {"MF1='t':'trimf'", "MF1=t':'trimf'", 26, "no quote and no line break"},
  };
  for (const auto &c : cases) {
    // The cases start from the same fixture, so each holds one change and its error cannot come
    // from an earlier one.
    const std::string text = replaced(kFixture, c.line, c.replacement);
    try {
      parse_system_fis(text, "case.fis");
      ADD_FAILURE() << "accepted: " << c.replacement;
    } catch (const FormatError &e) {
      EXPECT_EQ(e.file(), "case.fis");
      EXPECT_EQ(e.line(), c.error_line) << e.what();
      // The fragment leaves the wording around it open; the file name and the line have to match
      // exactly.
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

TEST(FisSystem, RefusesABadRuleBeforeTakingMemoryForTheRulesItsCountsClaim) {
  // 2000 inputs and a million one-entry rule lines (a 2 MB file): the matrix
  // the counts claim would take 16 GB.
  const int inputs = 2000;
  // The matrix would have 2000 + 2 columns, for the terms, connective and weight, hence 2.002e9
  // entries of 8 bytes. That count still fits a signed 32-bit integer, unlike the one in the next
  // test, so here it is the bad rule that must be reported.
  const int rules = 1000000;
  std::string text = "[System]\nType='sugeno'\nNumInputs=" + std::to_string(inputs) +
                     "\nNumOutputs=0\nNumRules=" + std::to_string(rules) +
                     "\nAndMethod='min'\nOrMethod='max'\nImpMethod='prod'\nAggMethod='sum'\n"
                     "DefuzzMethod='wtaver'\n";
  for (int i = 1; i <= inputs; ++i)
    text += "[Input" + std::to_string(i) + "]\nName='x'\nRange=[0 1]\nNumMFs=0\n";
  text += "[Rules]\n";
  const int rules_line = 10 + 4 * inputs + 1;
  // There are as many rule lines as NumRules says, so the count raises no error; it is the form of
  // a lone "0" that is refused, at the first rule.
  for (int r = 0; r < rules; ++r) text += "0\n";
  try {
    parse_system_fis(text, "claims.fis");
    ADD_FAILURE();
  } catch (const FormatError &e) {
    EXPECT_EQ(e.line(), rules_line + 1) << e.what();
    EXPECT_EQ(e.field(), "rule 1");
  }
}

TEST(FisSystem, RefusesARuleMatrixTooLargeForTheHostBeforeAllocatingIt) {
  // 50000 inputs and 50000 rule lines: 2.5e9 entries, beyond a host matrix.
  const int n = 50000;
  std::string text = "[System]\nType='sugeno'\nNumInputs=" + std::to_string(n) +
                     "\nNumOutputs=0\nNumRules=" + std::to_string(n) +
                     "\nAndMethod='min'\nOrMethod='max'\nImpMethod='prod'\nAggMethod='sum'\n"
                     "DefuzzMethod='wtaver'\n";
  for (int i = 1; i <= n; ++i)
    text += "[Input" + std::to_string(i) + "]\nName='x'\nRange=[0 1]\nNumMFs=0\n";
  text += "[Rules]\n";
  for (int r = 0; r < n; ++r) text += "0\n";
  try {
    parse_system_fis(text, "huge.fis");
    ADD_FAILURE();
  } catch (const FormatError &e) {
    // 50002 columns are the 50000 inputs, no output, the connective and the weight.
    EXPECT_NE(std::string(e.what()).find("50000 x 50002 entries is too large"), std::string::npos)
        << e.what();
  }
}

TEST(FisSystem, RefusesToWriteWhatFisCannotSayNamingTheField) {
  const Value base = parse_system_fis(kFixture, "fixture.fis");
  // `change` is a plain function pointer, so the lambdas of the table can capture nothing; they
  // work on the system handed to them.
  struct Case {
    const char *what;
    void (*change)(Value &);
    const char *field;
    const char *fragment;
  };
  // The fields expected count from 1, while items() counts from 0: items()[0] and then items()[2]
  // is input[1].mf[3]. A rule needs 2 inputs + 1 output + 2 = 5 columns, with the connective in
  // column 4 and the weight in column 5, hence rule(1, 4) and rule(1, 5). The last rows break one
  // part of a term or an input and leave the rest valid, so the field named can be only that part.
  const Case cases[] = {
      {"yager t-norm without its parameter",
       [](Value &s) { s.set_field("TNorm", Value::string("yager")); }, "TNorm",
       "\"yager\" with parameter none"},
      {"dubois s-norm", [](Value &s) { s.set_field("SNorm", Value::string("dubois")); }, "SNorm",
       "\"dubois\" has no FIS counterpart"},
      {"yager t-norm of parameter 2",
       [](Value &s) {
         // The norm and its parameter are set together: yager alone is refused for lacking the
         // parameter, and with 1 it would be written as bounded_difference.
         s.set_field("TNorm", Value::string("yager"));
         s.set_field("TNormPar", Value::scalar(2));
       },
       "TNorm", "\"yager\" with parameter 2 has no FIS counterpart (only parameter 1, "
                "'bounded_difference')"},
      {"sugeno complement", [](Value &s) { s.set_field("Comp", Value::string("sugeno")); }, "Comp",
       "\"sugeno\" has no FIS counterpart"},
      {"unknown t-norm", [](Value &s) { s.set_field("TNorm", Value::string("mi")); }, "TNorm",
       "\"mi\" is not a known name"},
      {"connective 2",
       [](Value &s) { s.set_field("rule", Value::real(1, 5, {1, -1, 1, 2, 1})); }, "rule(1, 4)",
       "connective 2 has no FIS counterpart"},
      {"Mamdani weight",
       [](Value &s) { s.set_field("rule", Value::real(1, 5, {1, -1, 1, 1, 0.5})); }, "rule(1, 5)",
       "weight 0.5"},
      {"rule entry not a number",
       [](Value &s) { s.set_field("rule", Value::real(1, 5, {NAN, -1, 1, 1, 1})); }, "rule(1, 1)",
       "nan is not a membership function number"},
      {"rule of the wrong width",
       [](Value &s) { s.set_field("rule", Value::real(1, 4, {1, -1, 1, 1})); }, "rule",
       "5 columns"},
      {"negative bell exponent",
       [](Value &s) {
         s.field("input")->items()[0].field("mf")->items()[2].set_field("par",
                                                                        Value::row({5, 2, -6}));
       },
       "input[1].mf[3].par", "negative exponent"},
      {"parameters of the wrong count",
       [](Value &s) {
         s.field("input")->items()[1].field("mf")->items()[0].set_field("par", Value::row({1, 2}));
       },
       "input[2].mf[1].par", "trimf takes a row of 3 parameters"},
      {"unknown type",
       [](Value &s) {
         s.field("input")->items()[0].field("mf")->items()[0].set_field("type",
                                                                        Value::string("gauss"));
       },
       "input[1].mf[1].type", "\"gauss\" is not a membership function type"},
      {"quote in a name",
       [](Value &s) { s.field("input")->items()[0].set_field("name", Value::string("it's")); },
       "input[1].name", "no quote"},
      {"vertical side",
       [](Value &s) {
         // Reading does not produce this form. On the range [-1 1], 2 wide, a shoulder at -1 would
         // have come in with its foot at -3.
         s.field("input")->items()[1].field("mf")->items()[0].set_field("par",
                                                                        Value::row({-1, -1, 1}));
       },
       "input[2].mf[1].par", "trimf [-1 -1 1] has a vertical side, which FIS reads as a shoulder"},
      {"no input range",
       [](Value &s) { s.field("input")->items()[1].remove_field("range"); }, "input[2].range",
       "missing"},
  };
  for (const auto &c : cases) {
    // A fresh copy for each case, so that changes do not add up and the field named belongs to
    // this case.
    Value system = base;
    c.change(system);
    try {
      write_system_fis(system, "", "sys.json");
      ADD_FAILURE() << "written: " << c.what;
    } catch (const FormatError &e) {
      EXPECT_EQ(e.field(), c.field) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

TEST(FisSystem, TakesOurNamesByTheLibrarysPrefixRule) {
  // A name is taken when it begins with a known one: minimum with min, centroides with centroide,
  // trimfX with trimf. A shorter name is not enough, which is why mi and gauss are refused in the
  // test above. The writer puts out the FIS name, so the extra letters do not reach the text.
  Value system = parse_system_fis(kFixture, "fixture.fis");
  system.set_field("type", Value::string("mamdani"));
  system.set_field("TNorm", Value::string("minimum"));
  system.set_field("defuzzMethod", Value::string("centroides"));
  system.field("input")->items()[1].field("mf")->items()[0].set_field("type",
                                                                      Value::string("trimfX"));
  const std::string text = write_system_fis(system, "");
  EXPECT_NE(text.find("Type='mamdani'\n"), std::string::npos);
  EXPECT_NE(text.find("AndMethod='min'\n"), std::string::npos);
  EXPECT_NE(text.find("DefuzzMethod='centroid'\n"), std::string::npos);
  EXPECT_NE(text.find("MF1='t':'trimf',[-1 0 1]\n"), std::string::npos);
}

TEST(FisSystem, GaussianWidthsComeBackExactlyWheneverADoubleAllowsIt) {
  // Widths from 1.5 upwards one unit in the last place at a time: in this
  // binade about a quarter of the widths are no double sigma times sqrt(2).
  const double r2 = std::sqrt(2.0);
  std::vector<double> widths;
  // Takes 200 neighbouring doubles, with none skipped. The sigmas near 1.06 have the same spacing
  // as these widths, so their products with sqrt(2) advance by about 1.41 units at a time and miss
  // some widths.
  for (double w = 1.5; widths.size() < 200; w = std::nextafter(w, 2.0)) widths.push_back(w);
  std::vector<Value> mfs;
  for (double w : widths) mfs.push_back(mf("g", "gaussmf", {0, w}));
  Value system = parse_system_fis(kFixture, "fixture.fis");
  system.set_field("input", Value::list({var("a", 0, 10, mfs), var("b", 0, 1, {})}));
  // No rules, but still five columns: the fixture's first rule uses a term of b, which now has
  // none.
  system.set_field("rule", Value::real(0, 5, {}));
  const Value back = parse_system_fis(write_system_fis(system, ""), "back.fis");

  int exact = 0;
  int unreachable = 0;
  for (std::size_t k = 0; k < widths.size(); ++k) {
    const double w = widths[k];
    const double read = back.field("input")->items()[0].field("mf")->items()[k].field("par")->at(0, 1);
    bool reachable = false;
    // Tries five neighbouring doubles around w / r2, from two below to two above, to find out
    // whether one of them times sqrt(2) rounds to w. The quotient is itself rounded, so testing it
    // alone could miss a sigma that works. `n` only counts; it is a double because it shares its
    // declaration with `s`.
    for (double s = std::nextafter(std::nextafter(w / r2, 0.0), 0.0), n = 0; n < 5;
         s = std::nextafter(s, 2.0), ++n)
      reachable = reachable || s * r2 == w;
    // A width that some sigma gives must return exactly. For the others the nearest result on
    // either side is accepted, one unit in the last place away.
    if (reachable) {
      EXPECT_EQ(read, w) << k;
      ++exact;
    } else {
      EXPECT_TRUE(read == std::nextafter(w, 0.0) || read == std::nextafter(w, 2.0)) << k;
      ++unreachable;
    }
  }
  // If the widths were all of one kind, one of the two branches above would go untested without
  // notice.
  EXPECT_GT(exact, 0);
  EXPECT_GT(unreachable, 0);
}

TEST(FisSystem, FisGaussiansReadWrittenAndReadAgainAreTheSameSystem) {
  // Every width read from a FIS sigma is one that some sigma gives, so the
  // sigma written back reproduces it, whichever of them is chosen.
  std::string mfs;
  // Neighbouring sigmas differ only in the last bit, so the digits from format_real have to tell
  // adjacent doubles apart.
  double sigma = 1.0;
  for (int k = 1; k <= 200; ++k, sigma = std::nextafter(sigma, 2.0))
    mfs += "MF" + std::to_string(k) + "='g':'gaussmf',[" + format_real(sigma) + " 5]\n";
  std::string text = replaced(kFixture,
                              "NumMFs=3\nMF1='g':'gaussmf',[2 5]\nMF2='g2':'gauss2mf',[1 2 3 4]\n"
                              "MF3='bell':'gbellmf',[2 3 5]\n",
                              "NumMFs=200\n" + mfs);
  text = replaced(text, "3 0, -1 (1) : 2", "2 0, -1 (1) : 2");
  const Value first = parse_system_fis(text, "first.fis");
  // The whole systems are compared without a tolerance, so one width off by its last bit is enough
  // to fail.
  EXPECT_EQ(parse_system_fis(write_system_fis(first, ""), "second.fis"), first);
}

TEST(FisSystem, WhatItReadsIsWrittenAndReadBackToTheSameBits) {
  // Every NaN reads as the one NaN that "nan" gives back; "-0" as a rule
  // entry is the 0 it is written as.
  std::string text = replaced(kFixture, "[-1 0 1]", "[-nan nan(7) 1]");
  text = replaced(text, "3 0, -1 (1) : 2", "3 -0, -1 (1) : 2");
  const Value first = parse_system_fis(text, "first.fis");
  const std::string written = write_system_fis(first, "");
  const Value second = parse_system_fis(written, "second.fis");
  // The text alone cannot settle it: a NaN with another sign or payload could be written with the
  // same letters. The bits are therefore compared as well.
  EXPECT_EQ(write_system_fis(second, ""), written);
  for (const char *field : {"input", "rule"}) {
    // Gives the bit patterns of a field, because as doubles a NaN differs from itself while 0 and
    // -0 are equal. `input` is a list, so the lambda goes down to the parameters of b's first
    // term, where the NaNs are; `rule` is a matrix and is used as it stands.
    const auto bits = [&](const Value &system) {
      const Value *v = system.field(field);
      if (v->kind() == Value::Kind::List) v = v->items()[1].field("mf")->items()[0].field("par");
      std::vector<std::uint64_t> out;
      for (double x : v->reals()) out.push_back(std::bit_cast<std::uint64_t>(x));
      return out;
    };
    EXPECT_EQ(bits(second), bits(first)) << field;
  }
}

TEST(FisSystem, NamesWithEveryCharacterButAQuoteAndALineBreakReadBack) {
  Value system = parse_system_fis(kFixture, "fixture.fis");
  // Colon, comma, equals sign, % and # have a meaning elsewhere in a FIS file, but inside the
  // quotes they must be read as part of the name. The empty name and the outer blanks below must
  // survive as well.
  system.set_field("name", Value::string("a:b, c = 1 % #2\t"));
  system.field("output")->items()[0].set_field("name", Value::string(""));
  // A reference into `system`, so the names set through it are the ones that get written.
  Value &input = system.field("input")->items()[1];
  input.set_field("name", Value::string("  speed: [m/s] \xc3\xa9  "));
  input.field("mf")->items()[0].set_field("name", Value::string("low:ish,'t'"));
  EXPECT_THROW(write_system_fis(system, ""), FormatError);  // a quote has no FIS form
  // Only the quotes had to go: the colon and the comma stay, and the brackets are new.
  input.field("mf")->items()[0].set_field("name", Value::string("low:ish, or [so]"));
  EXPECT_EQ(parse_system_fis(write_system_fis(system, ""), "back.fis"), system);
}

// Outputs of a system on a grid of 9 points per input, through evalfls.
std::vector<double> grid_outputs(const Value &system) {
  const Value &inputs = *system.field("input");
  const std::size_t nin = inputs.items().size();
  std::size_t rows = 1;
  // 9 to the power of the inputs: 81 rows for two inputs, 729 for three.
  for (std::size_t i = 0; i < nin; ++i) rows *= 9;
  std::vector<double> samples(rows * nin);
  for (std::size_t r = 0; r < rows; ++r) {
    std::size_t rest = r;
    // Reads the row number as digits in base 9, the last input changing fastest. With two inputs,
    // row 10 gives the last input 10 % 9 = 1 and, after the division, the first input 1. The index
    // is unsigned, so it is tested before it is decremented and stops at 0.
    for (std::size_t i = nin; i-- > 0;) {
      const Value &range = *inputs.items()[i].field("range");
      const double lo = range.reals()[0];
      const double hi = range.reals()[1];
      // Digits 0 to 8 divided by 8 reach both ends of the range; on [0 10] digit 1 is 1.25. The
      // samples are stored by columns, one input after the other.
      samples[i * rows + r] = lo + (hi - lo) * static_cast<double>(rest % 9) / 8;
      rest /= 9;
    }
  }
  const auto result = testing::call(
      "evalfls",
      {Value::real(static_cast<int>(rows), static_cast<int>(nin), samples), system});
  EXPECT_TRUE(testing::succeeded(result));
  // A failed evaluation is already recorded by the line above; the empty vector lets the caller go
  // on and compare sizes.
  return result.ok() ? result.output().reals() : std::vector<double>{};
}

TEST(FisSystem, ExamplesExportedAndReadBackGiveTheSameOutputsToTheLastBit) {
  for (const char *name : {"tipper", "sugeno", "controller25"}) {
    const Value system =
        read_system_json(std::string(OVRIN_SOURCE_DIR) + "/examples/" + name + ".json");
    const std::string fis = write_system_fis(system, name);
    const Value back = parse_system_fis(fis, std::string(name) + ".fis");
    // Equal text would not reveal something the writer drops both times, so the outputs of the
    // original and of the copy are compared too.
    EXPECT_EQ(write_system_fis(back, name), fis) << name;
    const std::vector<double> expected = grid_outputs(system);
    const std::vector<double> actual = grid_outputs(back);
    // Ends the test on unequal sizes, as the loop below indexes both vectors by the length of one.
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t k = 0; k < expected.size(); ++k)
      EXPECT_EQ(std::bit_cast<std::uint64_t>(actual[k]), std::bit_cast<std::uint64_t>(expected[k]))
          << name << " sample " << k;
  }
}

TEST(FisSystem, ExampleFisFileIsTheTipper) {
  const std::string dir = std::string(OVRIN_SOURCE_DIR) + "/examples/";
  const Value fis = read_system_fis(dir + "tipper.fis");
  // Both systems go through the writer, so differences that FIS text does not express, such as the
  // layout of the two files, do not count.
  EXPECT_EQ(write_system_fis(fis, ""), write_system_fis(read_system_json(dir + "tipper.json"), ""));
}

TEST(FisSystem, FileThatCannotBeOpenedIsNamed) {
  try {
    read_system_fis("/nonexistent/sys.fis");
    ADD_FAILURE();
  } catch (const FormatError &e) {
    // The whole message is compared: the path and the reason, with no line number, since no line
    // was read.
    EXPECT_EQ(std::string(e.what()), "/nonexistent/sys.fis: cannot be opened");
  }
}

}  // namespace
}  // namespace ovrin::formats
