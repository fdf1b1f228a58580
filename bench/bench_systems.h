// The example systems, their encoded arrays and random samples, shared by
// the benchmarks, the side-by-side run and the memory probe.
#ifndef OVRIN_BENCH_BENCH_SYSTEMS_H
#define OVRIN_BENCH_BENCH_SYSTEMS_H

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fls/engine.h"
#include "model/callback_description.h"
#include "model/encoded_system.h"
#include "value_description.h"
#include "formats/json_system.h"
#include "ovrin.h"
#include "ovrin/host.h"

namespace ovrin::bench {

// Turns a named system description into the forms the benchmarks call: the host value itself, the
// in-process encoding, or flat arrays ready for the engine. The usual path reads the JSON, encodes
// it, copies the arrays into vectors and draws random samples within the input ranges. EngineCall
// owns the result together with the work and output storage, and hands out raw pointers that hold
// only while it lives. The embedded host is built on the first request and then shared by every
// caller, so its construction is paid for once.
inline host::Host &embedded_host() {
  static host::Host h(&libovrin_);
  return h;
}

// examples/NAME.json, or bench/systems/NAME.json for a system only the
// benchmarks use.
inline host::Value example_system(const std::string &name) {
  const std::string root = OVRIN_SOURCE_DIR;
  const std::string example = root + "/examples/" + name + ".json";
  // The examples folder wins when both hold the name; a name found in neither reaches the reader
  // as a bench/systems path.
  return formats::read_system_json(std::filesystem::exists(example)
                                       ? example
                                       : root + "/bench/systems/" + name + ".json");
}

// Every type other than "ts" counts as Mamdani.
inline bool is_mamdani(const host::Value &system) {
  return system.field("type")->texts().front() != "ts";
}

// Pair i belongs to input i, the order random_samples keeps for its columns.
inline std::vector<std::pair<double, double>> input_ranges(const host::Value &system) {
  std::vector<std::pair<double, double>> ranges;
  for (const host::Value &v : system.field("input")->items()) {
    const auto &r = v.field("range")->reals();
    ranges.emplace_back(r.at(0), r.at(1));
  }
  return ranges;
}

// n samples drawn uniformly over the input ranges, one per row.
inline host::Value random_samples(const host::Value &system, std::int64_t n,
                                  std::uint64_t seed = 2024) {
  const auto ranges = input_ranges(system);
  // One generator serves the columns in turn, so equal arguments give equal samples, but a
  // different n changes the columns after the first.
  std::mt19937_64 rng(seed);
  std::vector<double> x(static_cast<std::size_t>(n) * ranges.size());
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    std::uniform_real_distribution<double> u(ranges[i].first, ranges[i].second);
    // Column-major: with n = 1000, sample 5 of input 1 lands at 1005.
    for (std::int64_t s = 0; s < n; ++s) x[i * static_cast<std::size_t>(n) + s] = u(rng);
  }
  return host::Value::real(static_cast<int>(n), static_cast<int>(ranges.size()), std::move(x));
}

// A system encoded once by the in-process API, as flsencode encodes it.
inline model::EncodedSystem encoded_system(const host::Value &system) {
  const model::CallbackSource values(description::value_source());
  model::Encoding e = model::encode(values.node(&system));
  // A failed encoding becomes an exception here, because e.system is dereferenced next.
  if (!e.ok()) throw std::runtime_error("the system does not encode: " + e.message);
  return std::move(*e.system);
}

// The seven arrays of flsencode, as the engine takes them.
struct Encoded {
  std::vector<std::int32_t> codes, rules;
  std::vector<double> params, weights, ranges, antecedents, consequents;
  std::int32_t nin = 0, nout = 0, nrules = 0, width = 0;

  explicit Encoded(const host::Value &system) {
    // This local dies with the constructor, hence the copies into vectors that the struct owns.
    const model::EncodedSystem encoded = encoded_system(system);
    const fls::EncodedFls &e = encoded.arrays();
    auto copy = [](const auto &buffer) {
      // The parentheses matter: braces would build a vector holding the two iterators instead of
      // the elements between them.
      return std::vector(buffer.span().begin(), buffer.span().end());
    };
    codes.assign(e.fls_codes.begin(), e.fls_codes.end());
    params.assign(e.fls_params.begin(), e.fls_params.end());
    weights = copy(e.rule_weights);
    rules = copy(e.rule_codes);
    ranges = copy(e.output_ranges);
    antecedents = copy(e.antecedent_params);
    consequents = copy(e.consequent_params);
    nrules = e.nrules;
    nout = e.nout;
    nin = e.nin;
    width = e.consequent_width;
  }

  // Borrows the vectors without copying, so the view must not outlive this object or a resize of
  // its arrays.
  fls::EncodedSystem view() const {
    fls::EncodedSystem s;
    s.fls_codes = codes.data();
    s.fls_params = params.data();
    s.rule_weights = weights.data();
    s.rule_codes = rules.data();
    s.output_ranges = ranges.data();
    s.antecedent_params = antecedents.data();
    s.consequent_params = consequents.data();
    s.consequent_width = width;
    s.nin = nin;
    s.nout = nout;
    s.nrules = nrules;
    return s;
  }
};

// One engine call's arguments on an example: encoded arrays, random samples,
// the work arrays and outputs, sized as evalfls sizes them.
struct EngineCall {
  // Members are initialised in this order, and the later sizes read e, nsamples and
  // max_resolution, so those must stay declared first.
  Encoded e;
  host::Value x;
  std::int32_t nsamples, max_resolution;
  std::vector<std::int32_t> resolution;
  std::vector<double> grades, strengths, sugeno_work, mamdani_work, outputs;

  // Every output gets the same resolution, raised to at least 1: points = 0, as a Takagi-Sugeno
  // row passes, gives one point and a mamdani_work of 3, while 1001 points give 3003.
  EngineCall(const host::Value &system, std::int64_t samples, int points)
      : e(system),
        x(random_samples(system, samples)),
        nsamples(static_cast<std::int32_t>(samples)),
        max_resolution(std::max(1, points)),
        resolution(static_cast<std::size_t>(e.nout), max_resolution),
        grades(static_cast<std::size_t>(nsamples) * e.nin + 1),
        strengths(static_cast<std::size_t>(nsamples) * e.nrules),
        sugeno_work(static_cast<std::size_t>(nsamples) + 1),
        mamdani_work(3 * static_cast<std::size_t>(max_resolution)),
        outputs(static_cast<std::size_t>(nsamples) * e.nout) {}

  // flsengine_ on these arrays, with `samples` in place of x's (nsamples
  // rows); its ierr.
  int flsengine(const double *samples) {
    // Scalars go by address like the arrays. Results land in `outputs`, overwriting those of the
    // previous call.
    int ierr = 0;
    flsengine_(samples, e.codes.data(), e.params.data(), e.weights.data(), e.rules.data(),
               e.ranges.data(), e.antecedents.data(), e.consequents.data(), &e.width,
               resolution.data(), &e.nin, &e.nout, &e.nrules, &nsamples, grades.data(),
               strengths.data(), sugeno_work.data(), mamdani_work.data(), &max_resolution,
               outputs.data(), &ierr);
    return ierr;
  }

  fls::EngineArrays arrays() {
    // These are the same work and output buffers flsengine uses, so one EngineCall serves one call
    // at a time.
    return fls::engine_arrays(x.reals().data(), nsamples, resolution.data(), max_resolution,
                              grades.data(), strengths.data(), sugeno_work.data(),
                              mamdani_work.data(), outputs.data());
  }
};

// Records only that something was raised.
class NoMessages final : public ErrorSink {
 public:
  // Nothing clears the flag, so each run needs a fresh sink to tell its own failure from an
  // earlier one.
  void coded(int) override { failed = true; }
  void direct(std::string_view) override { failed = true; }
  bool failed = false;
};

}  // namespace ovrin::bench

#endif
