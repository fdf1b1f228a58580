// Random encoded systems and samples for the bit-identity tests of the
// engine's faster paths against the plain engine: every shape, norm,
// complement, implication, aggregation and defuzzification code, negated
// and absent terms, odd connectives, zero weights, failing parameters, NaN,
// infinities and -0 among the samples. `agree` compares what two
// evaluations left behind, bit for bit, messages included.
#ifndef OVRIN_TESTS_FLS_RANDOM_FLS_CASES_H
#define OVRIN_TESTS_FLS_RANDOM_FLS_CASES_H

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
#include "support/owned_encoded_system.h"

namespace ovrin::fls {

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
inline Outcome evaluate(const Case &c, Engine engine) {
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

inline Outcome plain(const Case &c) { return evaluate(c, run_engine); }

inline bool same_bits(const std::vector<double> &x, const std::vector<double> &y) {
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
}

inline ::testing::AssertionResult agree(const Outcome &expected, const Outcome &got) {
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

// Rarer cases a path may need beyond the usual mix; all off by default, and
// then the generator draws exactly what it always has.
struct Variety {
  double long_grids = 0.0;     // chance of an output with 1000 to 1100 points
  double odd_magnitudes = 0.0;  // chance of an output term or range scaled far out
  double one_sample = 0.0;     // chance of a single sample
  // Chance of a Mamdani system of 40 rules whose outputs have 3 terms, or 8
  // (more distinct consequent sets than an engine keeps graded at once).
  double many_rules = 0.0;
  // Chance of 41 to 120 samples: a block path's few rows per thread, just
  // past the calls that the fast evaluator runs sample by sample.
  double just_past_few = 0.0;
};

class Generator {
 public:
  explicit Generator(std::uint64_t seed, Variety variety = {}) : rng_(seed), variety_(variety) {}

  Case system() {
    Case c;
    const bool sugeno = chance(0.3);
    c.nin = pick({0, 1, 1, 2, 2, 3, 3, 4});
    c.nout = pick({1, 1, 2, 3});
    c.nrules = pick({1, 2, 3, 5, 8, 12});
    c.nsamples = chance(0.05) ? 0 : chance(0.2) ? uniform_int(100, 600) : uniform_int(1, 40);
    if (rarely(variety_.one_sample)) c.nsamples = 1;
    if (rarely(variety_.just_past_few)) c.nsamples = uniform_int(41, 120);
    const bool many_rules = !sugeno && rarely(variety_.many_rules);
    const int output_terms = many_rules && chance(0.5) ? 8 : 3;
    if (many_rules) c.nrules = 40;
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
      const auto terms = sugeno ? sugeno_vocabulary(c.nin) : vocabulary(output_terms, false);
      for (std::int64_t r = 0; r < c.nrules; ++r) {
        if (chance(0.2)) continue;  // concludes nothing on o
        Term t = terms[uniform_int(0, output_terms - 1)];
        if (rarely(variety_.odd_magnitudes)) scale_far_out(t.p);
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
      if (rarely(variety_.odd_magnitudes)) {
        std::vector<double> range{lo, hi};
        scale_far_out(range);
        lo = range[0], hi = range[1];
      }
      c.ranges[o] = lo;
      c.ranges[c.nout + o] = hi;
      c.resolution[o] = chance(0.05) ? 1 : static_cast<std::int32_t>(uniform_int(2, 70));
      if (rarely(variety_.long_grids))
        c.resolution[o] = static_cast<std::int32_t>(uniform_int(1000, 1100));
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

  // Parameters or a range far from [0, 10]: huge, tiny, infinite or NaN.
  void scale_far_out(std::vector<double> &p) {
    const double factor = pick_real({1e140, 1e160, 1e300, 1e-200, INFINITY, NAN});
    for (double &x : p) x *= factor;
  }

  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  // Draws nothing when p is 0, so that the usual mix stays as it was.
  bool rarely(double p) { return p > 0.0 && chance(p); }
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
  Variety variety_;
};

}  // namespace ovrin::fls

#endif
