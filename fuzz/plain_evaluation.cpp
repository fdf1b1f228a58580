/*
 * Encodes a description with model::encode and calls flsengine_ directly on the resulting arrays,
 * which gives a reference result without a host call. Validation comes first, and each refusal is
 * a nullopt: the encoding, the sample type, the sample columns, then the resolution of a Mamdani
 * system. Only after that are the buffers sized and the engine called, with its messages collected
 * right behind it.
 */
#include "plain_evaluation.h"

#include <algorithm>
#include <cstdint>

#include "model/callback_description.h"
#include "model/encoded_system.h"
#include "ovrin.h"
#include "value_description.h"

namespace ovrin::fuzz {
namespace {

using host::Value;

// Leaves the conversion to the library's dicopy_, so the integers come from its routine and not
// from a C++ cast.
std::vector<std::int32_t> truncated(const std::vector<double> &x) {
  std::vector<std::int32_t> k(x.size());
  const int n = static_cast<int>(x.size());
  dicopy_(x.data(), k.data(), &n);
  return k;
}

// Points per output as evalfls reads them, or nullopt when it refuses them.
std::optional<std::vector<std::int32_t>> resolutions(const Value *given, int nout) {
  if (given == nullptr) return std::vector<std::int32_t>(static_cast<std::size_t>(nout), 1001);
  if (given->kind() != Value::Kind::Real || given->is_complex()) return std::nullopt;
  std::vector<std::int32_t> r;
  // One value serves every output: {101} with nout 3 gives {101, 101, 101}. Otherwise there must
  // be exactly one value per output.
  if (given->size() == 1)
    r.assign(static_cast<std::size_t>(nout), truncated(given->reals())[0]);
  else if (given->size() == nout)
    r = truncated(given->reals());
  else
    return std::nullopt;
  if (std::any_of(r.begin(), r.end(), [](std::int32_t v) { return v < 1; })) return std::nullopt;
  return r;
}

}  // namespace

std::optional<PlainEvaluation> evaluate_plain(host::Host &, const Value &samples,
                                              const Value &description, const Value *resolution) {
  // Encoded once by the in-process API: flsencode's arrays.
  const model::CallbackSource values(description::value_source());
  const model::Encoding encoded = model::encode(values.node(&description));
  if (!encoded.ok()) return std::nullopt;
  if (samples.kind() != Value::Kind::Real || samples.is_complex()) return std::nullopt;

  const fls::EncodedFls &e = encoded.system->arrays();
  const std::int32_t *codes = e.fls_codes.data();
  const int nrules = e.nrules;
  const int nout = e.nout;
  const int width = e.consequent_width;
  const int nin = e.nin;
  const int nsamples = samples.rows();
  if (samples.cols() != nin) return std::nullopt;

  const bool mamdani = codes[0] == 0;
  std::vector<std::int32_t> points(1, 0);
  int max_points = 1001;
  if (mamdani) {
    auto r = resolutions(resolution, nout);
    if (!r) return std::nullopt;
    points = std::move(*r);
    // The work buffer is sized for the finest output: resolutions 101 and 501 give 501, hence 1503
    // doubles.
    if (!points.empty()) max_points = *std::max_element(points.begin(), points.end());
  }

  // An empty vector's data() may be null, so a zero product, as with no samples, still gets one
  // element. The products are formed in 64 bits because two int counts can overflow 32.
  const auto at_least_one = [](std::int64_t n) { return static_cast<std::size_t>(std::max<std::int64_t>(n, 1)); };
  std::vector<double> term_grades(at_least_one(std::int64_t{nsamples} * nin));
  std::vector<double> sugeno_work(at_least_one(mamdani ? 1 : nsamples));
  std::vector<double> mamdani_work(at_least_one(mamdani ? 3 * std::int64_t{max_points} : 1));
  PlainEvaluation plain;
  plain.outputs.resize(static_cast<std::size_t>(std::int64_t{nsamples} * nout));
  plain.firing_strengths.resize(static_cast<std::size_t>(std::int64_t{nsamples} * nrules));
  std::vector<double> outputs(at_least_one(std::int64_t{nsamples} * nout));
  std::vector<double> strengths(at_least_one(std::int64_t{nsamples} * nrules));

  // Drops messages left by earlier calls, so those taken after the engine are its own.
  host::take_messages();
  int ierr = 0;
  flsengine_(samples.reals().data(), codes, e.fls_params.data(), e.rule_weights.data(),
             e.rule_codes.data(), e.output_ranges.data(), e.antecedent_params.data(),
             e.consequent_params.data(), &width,
             points.data(), &nin, &nout, &nrules, &nsamples, term_grades.data(), strengths.data(),
             sugeno_work.data(), mamdani_work.data(), &max_points, outputs.data(), &ierr);
  plain.messages = host::take_messages();
  // Copies by the exact result size, which leaves out the padding element when a product is zero.
  std::copy_n(outputs.begin(), plain.outputs.size(), plain.outputs.begin());
  std::copy_n(strengths.begin(), plain.firing_strengths.size(), plain.firing_strengths.begin());
  return plain;
}

}  // namespace ovrin::fuzz
