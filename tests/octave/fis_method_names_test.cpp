// Every FIS method name read here, in every role it converts in, evaluated
// against Octave's evalfis on the same file: the counterpart chosen for a
// name computes what the toolkit's function of that name computes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/fis_system.h"
#include "octave/fis_octave_evaluation.h"
#include "octave/octave_session.h"

namespace ovrin::testing {
namespace {

using host::Value;

// Rule 4 fires on every sample (an OR with a term that is 1 over the whole
// range) with a set positive everywhere, so no output is left empty. Rule 3
// is an AND of plateaus, where the drastic norms are not 0.
const std::string kMamdani =
    "[System]\n"
    "Name='methods'\n"
    "Type='mamdani'\n"
    "Version=2.0\n"
    "NumInputs=2\n"
    "NumOutputs=1\n"
    "NumRules=4\n"
    "AndMethod='min'\n"
    "OrMethod='max'\n"
    "ImpMethod='min'\n"
    "AggMethod='max'\n"
    "DefuzzMethod='centroid'\n"
    "\n"
    "[Input1]\n"
    "Name='x'\n"
    "Range=[0 10]\n"
    "NumMFs=3\n"
    "MF1='low':'trapmf',[-1 0 2 5]\n"
    "MF2='mid':'trimf',[2 5 8]\n"
    "MF3='high':'trimf',[5 10 11]\n"
    "\n"
    "[Input2]\n"
    "Name='y'\n"
    "Range=[-1 1]\n"
    "NumMFs=3\n"
    "MF1='neg':'trapmf',[-3 -1 -0.5 0.2]\n"
    "MF2='pos':'trapmf',[-0.2 0.4 1 1.5]\n"
    "MF3='all':'trapmf',[-2 -1 1 2]\n"
    "\n"
    "[Output1]\n"
    "Name='z'\n"
    "Range=[0 20]\n"
    "NumMFs=3\n"
    "MF1='small':'trapmf',[-1 0 4 10]\n"
    "MF2='medium':'gaussmf',[4 10]\n"
    "MF3='large':'trimf',[10 20 21]\n"
    "\n"
    "[Rules]\n"
    "1 1, 1 (1) : 1\n"
    "-2 -2, 3 (1) : 2\n"
    "3 2, 3 (1) : 1\n"
    "2 3, 2 (1) : 2\n";

std::string replaced(std::string text, const std::string &from, const std::string &to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The Takagi-Sugeno form of the fixture, with a rule weight. Octave's
// toolkit merges outputs at the same point by AggMethod; 'sum' is ours.
std::string sugeno() {
  std::string s = replaced(kMamdani, "Type='mamdani'", "Type='sugeno'");
  s = replaced(s, "AggMethod='max'", "AggMethod='sum'");
  s = replaced(s, "DefuzzMethod='centroid'", "DefuzzMethod='wtaver'");
  s = replaced(s,
               "MF1='small':'trapmf',[-1 0 4 10]\nMF2='medium':'gaussmf',[4 10]\n"
               "MF3='large':'trimf',[10 20 21]\n",
               "MF1='small':'constant',[2]\nMF2='medium':'linear',[1 -3 10]\n"
               "MF3='large':'constant',[18]\n");
  return replaced(s, "-2 -2, 3 (1) : 2", "-2 -2, 3 (0.5) : 2");
}

TEST(FisMethodNames, EveryNameEvaluatesAsTheToolkitsFunctionOfThatName) {
  struct Case {
    const char *key;
    const char *name;
    bool takagi_sugeno;
  };
  const Case cases[] = {
      {"AndMethod", "min", false},
      {"AndMethod", "prod", false},
      {"AndMethod", "algebraic_product", false},
      {"AndMethod", "einstein_product", false},
      {"AndMethod", "drastic_product", false},
      {"AndMethod", "bounded_difference", false},
      {"OrMethod", "probor", false},
      {"OrMethod", "algebraic_sum", false},
      {"OrMethod", "einstein_sum", false},
      {"OrMethod", "drastic_sum", false},
      {"OrMethod", "bounded_sum", false},
      {"ImpMethod", "prod", false},
      {"ImpMethod", "algebraic_product", false},
      {"AggMethod", "sum", false},
      {"AggMethod", "probor", false},
      {"AggMethod", "algebraic_sum", false},
      {"DefuzzMethod", "mom", false},
      {"DefuzzMethod", "som", false},
      {"DefuzzMethod", "lom", false},
      {"DefuzzMethod", "wtaver", true},
      {"DefuzzMethod", "wtsum", true},
      {"AndMethod", "einstein_product", true},
      {"OrMethod", "bounded_sum", true},
  };
  constexpr int kSamples = 12;
  constexpr int kPoints = 201;
  std::string script = octave_fis_prelude();
  std::vector<std::unique_ptr<ScratchFile>> files;
  std::vector<FisCase> systems;
  for (const auto &c : cases) {
    const std::string base = c.takagi_sugeno ? sugeno() : kMamdani;
    const std::size_t at = base.find(std::string(c.key) + "=");
    const std::string text = base.substr(0, at) + c.key + "='" + c.name + "'" +
                             base.substr(base.find('\n', at));
    files.push_back(std::make_unique<ScratchFile>(
        "methods" + std::to_string(files.size()) + ".fis", text));
    const Value system = formats::parse_system_fis(text, c.name);
    const Value x = seeded_samples(system, kSamples, files.size());
    script += octave_fis_statements(files.back()->path(), x, kPoints);
    systems.push_back({system, x,
                       std::string(c.key) + "='" + c.name + "'" +
                           (c.takagi_sugeno ? " (Takagi-Sugeno)" : "")});
  }
  expect_same_as_octave(script, systems, kPoints);
}

}  // namespace
}  // namespace ovrin::testing
