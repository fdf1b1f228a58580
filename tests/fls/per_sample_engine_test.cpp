// The per-sample engine (the FLS block's and flsengine_'s) against the plain
// engine on random systems: the same bits in outputs and firing strengths
// and the same single message, including grids past the per-call copies of
// consequent sets and terms or ranges far from [0, 10], where its short
// cuts must step aside.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fls/engine.h"
#include "fls/engine_per_sample.h"
#include "fls/random_fls_cases.h"
#include "ovrin.h"
#include "support/host_testing.h"

namespace ovrin::fls {
namespace {

constexpr Variety kWide{0.1, 0.05, 0.3, 0.1};

TEST(PerSampleEngine, RandomSystemsGiveThePlainEnginesBitsAndMessages) {
  Generator generate(20261224, kWide);
  int failures = 0, successes = 0;
  for (int k = 0; k < 1500; ++k) {
    const Case c = generate.system();
    const Outcome expected = plain(c);
    (expected.ok ? successes : failures) += 1;
    ASSERT_TRUE(agree(expected, evaluate(c, run_engine_per_sample))) << "system " << k;
  }
  EXPECT_GT(successes, 300);
  EXPECT_GT(failures, 150);
}

// Strengths outside [0, 1] (a constant antecedent of 2, +inf or NaN): under
// the product an infinite strength makes NaN of the +0 grades outside a
// triangle's feet, which no short cut may skip.
TEST(PerSampleEngine, StrengthsOutsideTheUnitIntervalGiveThePlainEnginesBits) {
  for (const double strength : {2.0, double{INFINITY}, double{NAN}})
    for (const std::int32_t aggregation : {0, 1, 2})
      for (const std::int32_t implication : {0, 1})
        for (const std::int32_t defuzzification : {0, 1, 2, 3, 4}) {
          Case c;
          c.nin = 1, c.nout = 1, c.nrules = 2, c.nsamples = 2, c.width = kMamdaniConsequentWidth;
          // aprod keeps the constant.
          c.codes = {0, 0, 4, 0, implication, aggregation, defuzzification};
          c.weights = {1, 1};
          c.rules = {12, 1, 1, 3, 1, 1};  // constant to trimf, trimf to gaussmf, AND
          c.antecedents = {strength, 0, 0, 0, 0, 1, 2, 0};
          c.consequents = {2, 5, 8, 0, 5, 1.5, 0, 0};
          c.ranges = {0, 10};
          c.resolution = {101};
          c.samples = {0.5, 9.0};
          EXPECT_TRUE(agree(plain(c), evaluate(c, run_engine_per_sample)))
              << strength << " " << aggregation << " " << implication << " " << defuzzification;
        }
}

// One sample on which every rule fires, its consequents cycling through a
// few sets (triangles whose stretches end inside vectors, and Gaussians):
// more firing rules than the engine gathers for one pass, and more distinct
// sets than it keeps graded, each of which makes it aggregate rule by rule.
TEST(PerSampleEngine, ManyFiringRulesGiveThePlainEnginesBits) {
  const struct {
    int rules, sets;
  } cases[] = {{70, 3}, {12, 8}, {200, 8}};
  for (const auto &m : cases)
    for (const std::int32_t aggregation : {0, 1, 2})
      for (const std::int32_t implication : {0, 1}) {
        Case c;
        c.nin = 1, c.nout = 1, c.nrules = m.rules, c.nsamples = 1;
        c.width = kMamdaniConsequentWidth;
        c.codes = {0, 0, 0, 0, implication, aggregation, 0};
        c.weights.assign(m.rules, 1.0);
        c.rules.assign(3 * m.rules, 1);  // AND connectives
        c.antecedents.assign(kAntecedentWidth * m.rules, 0.0);
        c.consequents.assign(c.width * m.rules, 0.0);
        for (int r = 0; r < m.rules; ++r) {
          c.rules[r] = 3;  // gaussmf, centred a little apart so that strengths differ
          c.antecedents[kAntecedentWidth * r] = 5.0 + 0.01 * r;
          c.antecedents[kAntecedentWidth * r + 1] = 3.0;
          const int k = r % m.sets;
          double *q = c.consequents.data() + c.width * r;
          if (k % 2 == 0) {
            c.rules[m.rules + r] = 1;  // trimf
            q[0] = 0.37 * k, q[1] = q[0] + 1.3, q[2] = q[0] + 2.9;
          } else {
            c.rules[m.rules + r] = 3;
            q[0] = 1.1 * k, q[1] = 0.7;
          }
        }
        c.ranges = {0, 10};
        c.resolution = {1001};
        c.samples = {5.2};
        EXPECT_TRUE(agree(plain(c), evaluate(c, run_engine_per_sample)))
            << m.rules << " rules, " << m.sets << " sets, " << aggregation << " " << implication;
      }
}

// flsengine_ itself, messages through the host.
TEST(PerSampleEngine, FlsengineGivesThePlainEnginesBitsAndMessages) {
  Generator generate(7, kWide);
  for (int k = 0; k < 300; ++k) {
    const Case c = generate.system();
    std::vector<host::Message> expected_messages;
    const Outcome expected = evaluate(c, [&](const EncodedSystem &s, const EngineArrays &a,
                                             ErrorSink &) {
      const bool ok = run_engine(s, a, host_error_sink());
      expected_messages = testing::messages();
      return ok;
    });
    std::vector<host::Message> got_messages;
    const Outcome got = evaluate(c, [&](const EncodedSystem &s, const EngineArrays &a,
                                        ErrorSink &) {
      const auto count = [](std::int64_t n) { return static_cast<int>(n); };
      const int width = count(s.consequent_width), nin = count(s.nin), nout = count(s.nout),
                nrules = count(s.nrules), nsamples = count(a.nsamples),
                max_resolution = count(a.max_resolution);
      int ierr = -1;
      flsengine_(a.samples, s.fls_codes, s.fls_params, s.rule_weights, s.rule_codes,
                 s.output_ranges, s.antecedent_params, s.consequent_params, &width,
                 a.resolution, &nin, &nout, &nrules, &nsamples, a.term_grades,
                 a.firing_strengths, a.sugeno_work, a.mamdani_work, &max_resolution, a.outputs,
                 &ierr);
      got_messages = testing::messages();
      return ierr == 0;
    });
    ASSERT_TRUE(agree(expected, got)) << "system " << k;
    ASSERT_EQ(expected_messages.size(), got_messages.size()) << "system " << k;
    for (std::size_t m = 0; m < expected_messages.size(); ++m) {
      EXPECT_EQ(expected_messages[m].text, got_messages[m].text) << "system " << k;
      EXPECT_EQ(expected_messages[m].channel, got_messages[m].channel) << "system " << k;
    }
  }
}

}  // namespace
}  // namespace ovrin::fls
