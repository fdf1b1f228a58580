// The fast evaluator against the plain engine: on random encoded systems and
// samples (every shape, norm, complement, implication, aggregation and
// defuzzification code, negated and absent terms, odd connectives, zero
// weights, failing parameters, NaN, infinities and -0 among the samples),
// both must write the same bits and raise the same single message, whatever
// the thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fls/engine.h"
#include "fls/fast_engine.h"
#include "fls/fls_fixtures.h"
#include "fls/random_fls_cases.h"
#include "support/encoded_results.h"
#include "support/owned_encoded_system.h"

namespace ovrin::fls {
namespace {

// Without keep_strengths the firing strengths are not compared: the fast
// path then keeps them to itself.
Outcome fast(const Case &c, int threads, bool baseline, bool keep_strengths = true) {
  Outcome run = evaluate(c, [&](const EncodedSystem &s, const EngineArrays &a, ErrorSink &sink) {
    return run_engine_fast(s, a, sink, FastOptions{threads, baseline, keep_strengths});
  });
  if (!keep_strengths) run.strengths.clear();
  return run;
}

TEST(FastPath, RandomSystemsGiveThePlainEnginesBitsAndMessages) {
  // The usual mix, then outputs of a thousand points and more (many chunks
  // of the centroid, stretches that start and end inside them) and far-out
  // magnitudes, then calls just long enough for the blocks (a few rows per
  // thread, vector tails).
  struct {
    std::uint64_t seed;
    Variety variety;
    int systems;
  } const mixes[] = {{20240611, {}, 1000}, {20261225, {0.5, 0.1, 0.0}, 150},
                     {20261226, {.just_past_few = 0.9}, 300}};
  int failures = 0, successes = 0;
  for (const auto &mix : mixes) {
    Generator generate(mix.seed, mix.variety);
    for (int k = 0; k < mix.systems; ++k) {
      const Case c = generate.system();
      const Outcome expected = plain(c);
      (expected.ok ? successes : failures) += 1;
      ASSERT_LE(expected.messages.size(), expected.ok ? 0u : 1u);
      for (int threads : {1, 2, 7}) {
        const bool baseline = (k + threads) % 2 == 0;
        const bool keep = threads != 2 || k % 3 != 0;
        ASSERT_TRUE(agree(expected, fast(c, threads, baseline, keep)))
            << "seed " << mix.seed << ", system " << k << ", " << threads << " threads"
            << (baseline ? ", baseline kernels" : "") << (keep ? "" : ", strengths not kept");
      }
    }
  }
  // Both kinds of outcome must be well represented for the comparison to mean much.
  EXPECT_GT(successes, 200);
  EXPECT_GT(failures, 100);
}

// Data-dependent failures at several places of a long run: the message must
// be the one the plain loop order meets first, not the first a thread
// happens to find. The s-norm is "dubois" with parameter 0: rule 1 (OR)
// fails where both its grades are 1, at one chosen sample. Under the
// "dubois" t-norm rule 2 (AND) fails where both its grades are 0, which is
// every sample; under "min" nothing fires and every output set has no
// area. The plain engine finishes stage 1 (rule by rule) before any output.
TEST(FastPath, TheEarliestFailureInPlainOrderIsRaised) {
  const std::string or_pole = "UNKNOW VALUE IN DOUBOIS S-NORM CLASS (DUE INPUT AND PARAMETER";
  const std::string and_pole = "UNKNOW VALUE IN DUBOIS TNORM CLASS DUE INPUT AND PARAMETER";
  const std::string no_area = "Total area is cero.";
  struct {
    std::int32_t tnorm;  // 0 dubois, 5 min
    std::int64_t pole;   // the sample where rule 1 fails, or -1
    std::string message;
  } const cases[] = {
      {0, -1, and_pole}, {0, 2999, or_pole}, {0, 1700, or_pole}, {0, 250, or_pole},
      {5, -1, no_area},  {5, 2999, or_pole}, {5, 0, or_pole},
  };
  for (const auto &t : cases) {
    Case c;
    c.nin = 2, c.nout = 1, c.nrules = 2, c.nsamples = 3000, c.width = kMamdaniConsequentWidth;
    c.codes = {0, 0, t.tnorm, 0, 0, 0, 0};
    c.params = {0.0, 0.0, 0.0};
    c.weights = {1, 1};
    c.rules = {2, 1, 2, 1, 1, 1, 0, 1};  // trapmf, then trimf, on both inputs
    c.antecedents = {0, 1, 2, 3, 4, 5, 6, 0, 0, 1, 2, 3, 4, 5, 6, 0};
    c.consequents = {0, 5, 10, 0, 0, 5, 10, 0};
    c.ranges = {0, 10};
    c.resolution = {101};
    c.samples.assign(2 * c.nsamples, 9.0);
    if (t.pole >= 0) c.samples[t.pole] = c.samples[c.nsamples + t.pole] = 1.5;

    const Outcome expected = plain(c);
    ASSERT_EQ(expected.messages, std::vector<std::string>{t.message}) << t.tnorm << " " << t.pole;
    for (int threads : {1, 2, 7})
      for (bool keep : {true, false})
        EXPECT_TRUE(agree(expected, fast(c, threads, false, keep))) << t.tnorm << " " << t.pole;
  }
}

// Codes the encoder never stores pick the same rule in the fast evaluator's
// kernels as in the plain engine: implication 2 or -1 the product,
// aggregation -1 or 7 the probabilistic or, system type 2 Mamdani.
TEST(FastPath, UnnamedCodesGiveThePlainEnginesBits) {
  struct {
    FlsCode field;
    std::int32_t code;
  } const cases[] = {{kImplication, 2},  {kImplication, -1}, {kAggregation, -1},
                     {kAggregation, 7},  {kSystemType, 2},   {kImplication, INT32_MIN}};
  for (const auto &t : cases) {
    Case c;
    c.nin = 1, c.nout = 1, c.nrules = 2, c.nsamples = 57, c.width = kMamdaniConsequentWidth;
    c.codes = {0, 0, 5, 0, 0, 0, 0};
    c.params = {0.0, 0.0, 0.0};
    c.weights = {1, 1};
    c.rules = {1, 1, 1, 1, 1, 1};  // trimf antecedents and consequents, AND
    c.antecedents = {0, 1, 2, 0, 1, 2, 3, 0};
    c.consequents = {0, 4, 8, 0, 2, 6, 10, 0};
    c.ranges = {0, 10};
    c.resolution = {23};
    // Inside (0, 2), where rule 1 fires: no output set is empty.
    for (std::int64_t k = 1; k <= c.nsamples; ++k) c.samples.push_back(0.03 * static_cast<double>(k));
    c.codes[t.field] = t.code;

    const Outcome expected = plain(c);
    ASSERT_TRUE(expected.ok) << t.field << " " << t.code;
    for (bool baseline : {true, false})
      EXPECT_TRUE(agree(expected, fast(c, 1, baseline))) << t.field << " " << t.code;
  }
}

// evalfls on the example systems, and the benchmarks' 81-rule system (more
// rules than a row reads all of, under the maximum aggregation, on an output
// built by chunks), gives the plain engine's bits on the encoded arrays,
// through the host.
TEST(FastPath, EvalflsOnTheExamplesGivesThePlainEnginesBits) {
  using namespace ovrin::testing;
  struct {
    const char *file;  // below the source folder, without .json
    double resolution;
  } const systems[] = {{"examples/tipper", 101},
                       {"examples/controller25", 101},
                       {"examples/sugeno", 101},
                       {"bench/systems/gauss_trap81", 1001}};
  for (const auto &t : systems) {
    const std::string name = t.file;
    const Value system =
        formats::read_system_json(std::string(OVRIN_SOURCE_DIR) + "/" + name + ".json");
    const auto encoded = call("flsencode", {system}, 7);
    ASSERT_TRUE(succeeded(encoded)) << name;
    const model::EncodedSystem decoded_system = decoded(encoded);
    const EncodedFls &e = decoded_system.arrays();
    Case c;
    c.codes.assign(e.fls_codes.begin(), e.fls_codes.end());
    c.params.assign(e.fls_params.begin(), e.fls_params.end());
    auto copy = [](const auto &buffer) { return std::vector(buffer.span().begin(), buffer.span().end()); };
    c.weights = copy(e.rule_weights);
    c.rules = copy(e.rule_codes);
    c.ranges = copy(e.output_ranges);
    c.antecedents = copy(e.antecedent_params);
    c.consequents = copy(e.consequent_params);
    c.nrules = e.nrules;
    c.nout = e.nout;
    c.nin = e.nin;
    c.width = e.consequent_width;
    c.resolution.assign(c.nout, static_cast<std::int32_t>(t.resolution));

    std::vector<std::pair<double, double>> ranges(c.nin, {-1.0, 11.0});
    if (name == "examples/controller25") ranges = {{-10, 10}, {-5, 5}, {0, 1}};
    if (name == "bench/systems/gauss_trap81") ranges.assign(c.nin, {-1.0, 1.0});
    const Value samples = grid(ranges, c.nin == 4 ? 7 : c.nin == 3 ? 13 : 40);
    c.samples = samples.reals();
    c.nsamples = samples.rows();

    const auto result = call("evalfls", {samples, system, Value::scalar(t.resolution)}, 2);
    ASSERT_TRUE(succeeded(result)) << name;
    const Outcome expected = plain(c);
    ASSERT_TRUE(expected.ok) << name;
    EXPECT_TRUE(same_bits(expected.outputs, result.output(0).reals())) << name;
    EXPECT_TRUE(same_bits(expected.strengths, result.output(1).reals())) << name;
  }
}

}  // namespace
}  // namespace ovrin::fls
