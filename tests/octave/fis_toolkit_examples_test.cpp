// FIS files against Octave's fuzzy-logic-toolkit, an independent reader and
// evaluator: its six example systems, read from the installed package, load
// here and evaluate as its evalfis does, or are refused naming what cannot
// be expressed; and the FIS files we write of our example systems are read
// by its readfis and evaluate the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench_systems.h"
#include "formats/fis_system.h"
#include "formats/format_error.h"
#include "octave/fis_octave_evaluation.h"
#include "octave/octave_session.h"

namespace ovrin::testing {
namespace {

using host::Value;

constexpr int kSamples = 20;
constexpr int kPoints = 101;  // evalfis's own default

TEST(FisToolkitExamples, EachLoadsAndAgreesWithEvalfisOrIsRefusedNamingWhatItCannotExpress) {
  // The toolkit merges Takagi-Sugeno outputs that land on the same point by
  // AggMethod (max in these files); here every rule's output counts, which
  // is its 'sum'.
  const std::string sum_of_outputs = "fis.aggMethod = 'sum';";
  struct Case {
    const char *file;
    const char *refusal;  // what the message names; null: it loads
    const char *adjust;   // for Octave, where the semantics differ
  };
  const Case cases[] = {
      {"cubic_approximator.fis", nullptr, sum_of_outputs.c_str()},
      {"heart_disease_risk.fis", nullptr, sum_of_outputs.c_str()},
      {"linear_tip_calculator.fis", nullptr, sum_of_outputs.c_str()},
      {"mamdani_tip_calculator.fis", nullptr, ""},
      {"investment_portfolio.fis", "field \"ImpMethod\": 'einstein_product' has no counterpart here as ImpMethod", ""},
      {"sugeno_tip_calculator.fis", "rule 1\": \"1.30\" is not a membership function number (hedged terms", ""},
  };
  std::string script = octave_fis_prelude();
  std::vector<FisCase> loaded;
  for (const auto &c : cases) {
    const std::string path = octave_toolkit_dir() + "/" + c.file;
    try {
      const Value system = formats::read_system_fis(path);
      EXPECT_EQ(c.refusal, nullptr) << c.file << " loads";
      const Value x = seeded_samples(system, kSamples, loaded.size() + 1);
      script += octave_fis_statements(path, x, kPoints, c.adjust);
      loaded.push_back({system, x, c.file});
    } catch (const formats::FormatError &e) {
      ASSERT_NE(c.refusal, nullptr) << c.file << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
    }
  }
  ASSERT_EQ(loaded.size(), 4u);
  expect_same_as_octave(script, loaded, kPoints);
}

TEST(FisToolkitExamples, OurExamplesWrittenAsFisAreReadByOctaveAndEvaluateTheSame) {
  std::string script = octave_fis_prelude();
  std::vector<FisCase> systems;
  std::vector<std::unique_ptr<ScratchFile>> files;
  for (const char *name : {"tipper", "controller25", "sugeno"}) {
    const Value system = bench::example_system(name);
    files.push_back(std::make_unique<ScratchFile>(std::string(name) + ".fis",
                                                  formats::write_system_fis(system, name)));
    const Value x = seeded_samples(system, kSamples, systems.size() + 11);
    script += octave_fis_statements(files.back()->path(), x, kPoints);
    systems.push_back({system, x, name});
  }
  expect_same_as_octave(script, systems, kPoints);
}

}  // namespace
}  // namespace ovrin::testing
