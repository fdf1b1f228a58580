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
#include "support/encoded_results.h"
#include "support/owned_encoded_system.h"

namespace ovrin::fls {
namespace {

// An encoded system with its samples and resolutions, owning every array.
struct Case : OwnedEncodedSystem {
  std::int64_t nsamples = 0;
  std::vector<double> samples;
  std::vector<std::int32_t> resolution;

  bool sugeno() const { return codes[kSystemType] == kTakagiSugeno; }
};

// What one evaluation left behind.
struct Outcome {
  bool ok = false;
  std::vector<std::string> messages;
  std::vector<double> outputs, strengths;
};

template <class Engine>
Outcome evaluate(const Case &c, Engine engine) {
  const std::int64_t max_resolution =
      c.sugeno() || c.resolution.empty()
          ? 1
          : *std::max_element(c.resolution.begin(), c.resolution.end());
  std::vector<double> grades(std::max<std::int64_t>(c.nsamples * c.nin, 1));
  std::vector<double> sugeno_work(std::max<std::int64_t>(c.nsamples, 1));
  std::vector<double> mamdani_work(3 * std::max<std::int64_t>(max_resolution, 1));
  // A pattern that no result has, so that a row left unwritten shows.
  Outcome run;
  run.outputs.assign(std::max<std::int64_t>(c.nsamples * c.nout, 1), -1234.5);
  run.strengths.assign(std::max<std::int64_t>(c.nsamples * c.nrules, 1), -1234.5);
  const std::int32_t no_resolution = 0;
  EngineArrays a;
  a.samples = c.samples.data();
  a.nsamples = c.nsamples;
  a.resolution = c.sugeno() ? &no_resolution : c.resolution.data();
  a.max_resolution = max_resolution;
  a.term_grades = grades.data();
  a.firing_strengths = run.strengths.data();
  a.sugeno_work = sugeno_work.data();
  a.mamdani_work = mamdani_work.data();
  a.outputs = run.outputs.data();
  MessageRecorder sink;
  run.ok = engine(c.encoded(), a, sink);
  run.messages = sink.messages;
  return run;
}

Outcome plain(const Case &c) { return evaluate(c, run_engine); }
// Without keep_strengths the firing strengths are not compared: the fast
// path then keeps them to itself.
Outcome fast(const Case &c, int threads, bool baseline, bool keep_strengths = true) {
  Outcome run = evaluate(c, [&](const EncodedSystem &s, const EngineArrays &a, ErrorSink &sink) {
    return run_engine_fast(s, a, sink, FastOptions{threads, baseline, keep_strengths});
  });
  if (!keep_strengths) run.strengths.clear();
  return run;
}

bool same_bits(const std::vector<double> &x, const std::vector<double> &y) {
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
}

::testing::AssertionResult agree(const Outcome &expected, const Outcome &got) {
  if (expected.messages != got.messages || expected.ok != got.ok) {
    auto failure = ::testing::AssertionFailure() << "plain raised";
    for (const auto &m : expected.messages) failure << " [" << m << "]";
    failure << ", fast raised";
    for (const auto &m : got.messages) failure << " [" << m << "]";
    return failure;
  }
  if (!expected.ok) return ::testing::AssertionSuccess();  // nothing is published
  if (!got.strengths.empty() && !same_bits(expected.strengths, got.strengths))
    return ::testing::AssertionFailure() << "firing strengths differ";
  for (std::size_t k = 0; k < expected.outputs.size(); ++k)
    if (std::bit_cast<std::uint64_t>(expected.outputs[k]) !=
        std::bit_cast<std::uint64_t>(got.outputs[k]))
      return ::testing::AssertionFailure()
             << "output " << k << ": plain " << expected.outputs[k] << ", fast "
             << got.outputs[k];
  return ::testing::AssertionSuccess();
}

// ---- random systems ---------------------------------------------------------

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : rng_(seed) {}

  Case system() {
    Case c;
    const bool sugeno = chance(0.3);
    c.nin = pick({0, 1, 1, 2, 2, 3, 3, 4});
    c.nout = pick({1, 1, 2, 3});
    c.nrules = pick({1, 2, 3, 5, 8, 12});
    c.nsamples = chance(0.05) ? 0 : chance(0.2) ? uniform_int(100, 600) : uniform_int(1, 40);
    c.width = sugeno ? c.nin + 1 : kMamdaniConsequentWidth;

    c.codes[kSystemType] = sugeno ? kTakagiSugeno : 0;
    c.codes[kSNormClass] = rare_or(uniform_int(0, 5), 7);
    c.codes[kTNormClass] = rare_or(uniform_int(0, 5), -1);
    c.codes[kComplementClass] = rare_or(uniform_int(0, 2), 3);
    c.params[kSNormParam] = norm_parameter(c.codes[kSNormClass]);
    c.params[kTNormParam] = norm_parameter(c.codes[kTNormClass]);
    c.params[kComplementParam] = complement_parameter(c.codes[kComplementClass]);
    if (sugeno) {
      c.codes[kDefuzzification] = pick({5, 6});
    } else {
      c.codes[kImplication] = pick({0, 1});
      c.codes[kAggregation] = pick({0, 1, 2, 3});
      c.codes[kDefuzzification] = rare_or(pick({0, 0, 0, 1, 2, 3, 4}), 9);
    }

    c.rules.assign(c.nrules * (c.nin + c.nout + 1), 0);
    c.antecedents.assign(kAntecedentWidth * c.nin * c.nrules, 0.0);
    c.consequents.assign(c.width * c.nout * c.nrules, 0.0);
    c.weights.resize(c.nrules);
    for (double &w : c.weights)
      w = chance(0.15) ? 0.0 : chance(0.03) ? pick_real({-1.0, NAN, INFINITY}) : uniform(0, 2);

    // Each variable has a few terms that the rules share, as in a real system.
    for (std::int64_t i = 0; i < c.nin; ++i) {
      const auto terms = vocabulary(3, /*shapes_only=*/true);
      for (std::int64_t r = 0; r < c.nrules; ++r) {
        if (chance(0.2)) continue;  // input not tested
        const Term &t = terms[uniform_int(0, 2)];
        c.rules[i * c.nrules + r] = chance(0.25) ? -t.code : t.code;
        std::copy(t.p.begin(), t.p.end(),
                  c.antecedents.begin() + (i * c.nrules + r) * kAntecedentWidth);
      }
    }
    for (std::int64_t o = 0; o < c.nout; ++o) {
      const auto terms = sugeno ? sugeno_vocabulary(c.nin) : vocabulary(3, false);
      for (std::int64_t r = 0; r < c.nrules; ++r) {
        if (chance(0.2)) continue;  // concludes nothing on o
        const Term &t = terms[uniform_int(0, 2)];
        c.rules[(c.nin + o) * c.nrules + r] = chance(sugeno ? 0.1 : 0.2) ? -t.code : t.code;
        std::copy(t.p.begin(), t.p.end(),
                  c.consequents.begin() + (o * c.nrules + r) * c.width);
      }
    }
    for (std::int64_t r = 0; r < c.nrules; ++r)
      c.rules[(c.nin + c.nout) * c.nrules + r] = chance(0.05) ? pick({2, -1}) : pick({0, 1, 1});

    c.ranges.resize(2 * c.nout);
    c.resolution.resize(c.nout);
    for (std::int64_t o = 0; o < c.nout; ++o) {
      double lo = 0, hi = 10;
      if (chance(0.05)) std::swap(lo, hi);
      if (chance(0.02)) hi = lo;
      if (chance(0.02)) hi = INFINITY;
      c.ranges[o] = lo;
      c.ranges[c.nout + o] = hi;
      c.resolution[o] = chance(0.05) ? 1 : static_cast<std::int32_t>(uniform_int(2, 70));
    }

    c.samples.resize(c.nsamples * c.nin);
    for (double &x : c.samples) x = sample();
    return c;
  }

 private:
  struct Term {
    std::int32_t code;
    std::vector<double> p;
  };

  std::vector<Term> vocabulary(int n, bool shapes_only) {
    std::vector<Term> terms;
    for (int k = 0; k < n; ++k) {
      // Output sets may also be constants, some outside [0, 1].
      const std::int32_t code = shapes_only || chance(0.85)
                                    ? static_cast<std::int32_t>(uniform_int(1, 11))
                                    : static_cast<std::int32_t>(rare_or(12, 14));
      terms.push_back({code, shape_parameters(code)});
    }
    return terms;
  }

  std::vector<Term> sugeno_vocabulary(std::int64_t nin) {
    std::vector<Term> terms;
    for (int k = 0; k < 3; ++k) {
      const std::int32_t code = static_cast<std::int32_t>(rare_or(pick({12, 13}), 0x7fffffff));
      std::vector<double> p(nin + 1);
      for (double &x : p) x = chance(0.2) ? 0.0 : chance(0.02) ? 1e300 : uniform(-3, 3);
      terms.push_back({code, p});
    }
    return terms;
  }

  // Sensible parameters on [0, 10] most of the time; narrow supports give
  // rules of strength exactly 0, bad ones the shapes' own errors.
  std::vector<double> shape_parameters(std::int32_t code) {
    std::vector<double> p(4);
    for (double &x : p) x = uniform(-1, 11);
    if (chance(0.3))
      for (double &x : p) x = std::round(x);
    std::sort(p.begin(), p.end());
    if (chance(0.03)) std::reverse(p.begin(), p.end());  // invalid for several shapes
    switch (code) {
      case 3:  // gaussmf [c, sigma]
      case 5:  // sigmf [slope, centre]
        p = {p[1], chance(0.03) ? 0.0 : uniform(-3, 3), 0, 0};
        break;
      case 4:  // gauss2mf
        p = {p[0], uniform(0.2, 3), p[2], chance(0.03) ? 0.0 : uniform(0.2, 3)};
        break;
      case 8:  // gbellmf [centre, width, exponent]
        p = {p[1], chance(0.03) ? 0.0 : uniform(0.5, 4), pick_real({-1.0, 0.0, 1.0, 2.0, 3.5}),
             0};
        break;
      case 6:
      case 7:  // psigmf, dsigmf
        p = {uniform(-4, 4), p[0], uniform(-4, 4), p[3]};
        break;
      case 12:  // constant
        p = {pick_real({0.0, 0.5, 1.0, 1.5, -0.5}), 0, 0, 0};
        break;
      default:
        break;
    }
    if (code == 1) p.resize(3), p.push_back(0);
    return p;
  }

  double norm_parameter(std::int32_t cls) {
    if (cls == 0) return chance(0.05) ? 1.5 : pick_real({0.0, 0.3, 1.0});  // dubois
    if (cls == 1) return chance(0.05) ? -1.0 : uniform(0.3, 4);          // yager
    return uniform(-1, 1);
  }
  double complement_parameter(std::int32_t cls) {
    if (cls == 1) return chance(0.05) ? 0.0 : uniform(0.3, 4);     // yager
    if (cls == 2) return chance(0.05) ? -2.0 : uniform(-0.9, 3);   // sugeno
    return 0.0;
  }

  double sample() {
    const double u = uniform(0, 1);
    if (u < 0.01) return std::numeric_limits<double>::quiet_NaN();
    if (u < 0.015) return -std::numeric_limits<double>::quiet_NaN();
    if (u < 0.02) return std::bit_cast<double>(std::uint64_t{0x7ff8000000000123});
    if (u < 0.03) return pick_real({INFINITY, -INFINITY});
    if (u < 0.04) return -0.0;
    if (u < 0.2) return std::round(uniform(-1, 11));  // on shape corners
    return uniform(-1, 11);
  }

  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }
  std::int64_t uniform_int(std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng_);
  }
  std::int32_t pick(std::initializer_list<std::int32_t> v) {
    return *(v.begin() + uniform_int(0, static_cast<std::int64_t>(v.size()) - 1));
  }
  double pick_real(std::initializer_list<double> v) {
    return *(v.begin() + uniform_int(0, static_cast<std::int64_t>(v.size()) - 1));
  }
  std::int32_t rare_or(std::int64_t usual, std::int64_t rare) { return static_cast<std::int32_t>(chance(0.02) ? rare : usual); }

  std::mt19937_64 rng_;
};

TEST(FastPath, RandomSystemsGiveThePlainEnginesBitsAndMessages) {
  Generator generate(20240611);
  int failures = 0, successes = 0;
  for (int k = 0; k < 1000; ++k) {
    const Case c = generate.system();
    const Outcome expected = plain(c);
    (expected.ok ? successes : failures) += 1;
    ASSERT_LE(expected.messages.size(), expected.ok ? 0u : 1u);
    for (int threads : {1, 2, 7}) {
      const bool baseline = (k + threads) % 2 == 0;
      const bool keep = threads != 2 || k % 3 != 0;
      ASSERT_TRUE(agree(expected, fast(c, threads, baseline, keep)))
          << "system " << k << ", " << threads << " threads"
          << (baseline ? ", baseline kernels" : "") << (keep ? "" : ", strengths not kept");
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
    c.nin = 1, c.nout = 1, c.nrules = 2, c.nsamples = 37, c.width = kMamdaniConsequentWidth;
    c.codes = {0, 0, 5, 0, 0, 0, 0};
    c.params = {0.0, 0.0, 0.0};
    c.weights = {1, 1};
    c.rules = {1, 1, 1, 1, 1, 1};  // trimf antecedents and consequents, AND
    c.antecedents = {0, 1, 2, 0, 1, 2, 3, 0};
    c.consequents = {0, 4, 8, 0, 2, 6, 10, 0};
    c.ranges = {0, 10};
    c.resolution = {23};
    // Inside (0, 2), where rule 1 fires: no output set is empty.
    for (std::int64_t k = 1; k <= c.nsamples; ++k) c.samples.push_back(0.05 * static_cast<double>(k));
    c.codes[t.field] = t.code;

    const Outcome expected = plain(c);
    ASSERT_TRUE(expected.ok) << t.field << " " << t.code;
    for (bool baseline : {true, false})
      EXPECT_TRUE(agree(expected, fast(c, 1, baseline))) << t.field << " " << t.code;
  }
}

// evalfls on the example systems gives the plain engine's bits on the
// encoded arrays, through the host.
TEST(FastPath, EvalflsOnTheExamplesGivesThePlainEnginesBits) {
  using namespace ovrin::testing;
  for (const char *name : {"tipper", "controller25", "sugeno"}) {
    const Value system = example(name);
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
    c.resolution.assign(c.nout, 101);

    std::vector<std::pair<double, double>> ranges(c.nin, {-1.0, 11.0});
    if (std::string(name) == "controller25") ranges = {{-10, 10}, {-5, 5}, {0, 1}};
    const Value samples = grid(ranges, c.nin == 3 ? 13 : 40);
    c.samples = samples.reals();
    c.nsamples = samples.rows();

    const auto result = call("evalfls", {samples, system, Value::scalar(101)}, 2);
    ASSERT_TRUE(succeeded(result)) << name;
    const Outcome expected = plain(c);
    ASSERT_TRUE(expected.ok) << name;
    EXPECT_TRUE(same_bits(expected.outputs, result.output(0).reals())) << name;
    EXPECT_TRUE(same_bits(expected.strengths, result.output(1).reals())) << name;
  }
}

}  // namespace
}  // namespace ovrin::fls
