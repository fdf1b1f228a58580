// The C interface of include/ovrin_system.h: thin wrappers over the
// in-process API (model/encoded_system.h). Nothing throws across it.
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "foundation/error_table.h"
#include "foundation/vector_helpers.h"
#include "foundation/work_buffer.h"
#include "model/caller_message.h"
#include "model/callback_description.h"
#include "model/encoded_system.h"
#include "ovrin_system.h"

// Owns one encoded system behind an opaque pointer that C callers hold. Two creators build it, one
// from seven arrays and one from a callback description; both go through encode and then
// handle_of, which moves the result to the heap. The queries and the evaluation only read it, and
// ovrin_system_free ends its life. Failure shows as a null handle or a return of 1, and creation
// and evaluation also write a message into the caller's buffer.
struct ovrin_system {
  ovrin::model::EncodedSystem encoded;
};

namespace ovrin::model {
namespace {

// Last step of both creators. A failed encoding is tested first, because e.system is dereferenced
// only after ok(). The nothrow new turns exhausted memory into a message and a null result like
// any other failure.
ovrin_system *handle_of(Encoding &&e, char *message, std::size_t capacity) {
  if (!e.ok()) {
    tell_caller(e.message, message, capacity);
    return nullptr;
  }
  auto *handle = new (std::nothrow) ovrin_system{std::move(*e.system)};
  if (handle == nullptr) tell_caller(error_message(kNoMemory), message, capacity);
  return handle;
}

constexpr const char *kMissingArray = "ovrin_system_evaluate: a system or array is missing (NULL).";

// Counts within this range can be added in 64 bits, as in nin + nout + 1, without overflow; their
// products still need checked_count.
bool fits_int32(std::int64_t n) { return n >= 0 && n <= std::numeric_limits<std::int32_t>::max(); }

}  // namespace
}  // namespace ovrin::model

using namespace ovrin::model;

extern "C" ovrin_system *ovrin_system_from_arrays(
    const double *fls_codes, const double *fls_params, const double *rule_weights,
    const double *rule_codes, const double *output_ranges, const double *antecedent_params,
    const double *consequent_params, int64_t nin, int64_t nout, int64_t nrules, char *message,
    size_t message_capacity) {
  // Runs before any array is read. Zero inputs or outputs pass this test, but at least one rule is
  // required.
  if (!fits_int32(nin) || !fits_int32(nout) || !fits_int32(nrules) || nrules < 1) {
    tell_caller(kCountsOutOfRange, message, message_capacity);
    return nullptr;
  }
  // fls_codes[0] is read just below to choose the consequent width, so this test must come first.
  // The other five arrays may be null here; they become empty spans.
  if (fls_codes == nullptr || fls_params == nullptr) {
    tell_caller(kNoCodes, message, message_capacity);
    return nullptr;
  }
  // The consequent width as the decoder will take it (it refuses a type
  // other than 0 and 1 itself).
  const std::int64_t width = ovrin::truncate_to_int32(fls_codes[0]) == 1 ? nin + 1 : 4;
  // Element counts of the five arrays whose size depends on the system. With nin 2, nout 1 and
  // nrules 3 they are 3, 12, 2, 24 and, at width 4, 12; a first code of 1 makes the width 3 and
  // the last count 9.
  const std::int64_t sizes[5] = {
      ovrin::checked_count({nrules}),
      ovrin::checked_count({nrules, nin + nout + 1}),
      ovrin::checked_count({nout, 2}),
      ovrin::checked_count({4, nin, nrules}),
      ovrin::checked_count({width, nout, nrules}),
  };
  // A negative entry marks a product that checked_count could not give. It has to be caught before
  // the cast to size_t, which would turn it into a huge span length.
  for (const std::int64_t n : sizes)
    if (n < 0) {
      tell_caller(ovrin::error_message(ovrin::kNoMemory), message, message_capacity);
      return nullptr;
    }
  // A null pointer gets length 0 whatever the expected count, so a missing array reaches encode as
  // an empty one and not as a length with nothing behind it.
  auto span = [](const double *p, std::int64_t n) {
    return std::span<const double>(p, p == nullptr ? 0 : static_cast<std::size_t>(n));
  };
  // The first two lengths are fixed: the caller must supply 7 codes and 3 parameters, whichever
  // classes are chosen.
  const EncodedResults results{span(fls_codes, 7),      span(fls_params, 3),
                               span(rule_weights, sizes[0]), span(rule_codes, sizes[1]),
                               span(output_ranges, sizes[2]), span(antecedent_params, sizes[3]),
                               span(consequent_params, sizes[4])};
  return handle_of(encode(results, EncodedCounts{nin, nout, nrules}), message, message_capacity);
}

extern "C" ovrin_system *ovrin_system_from_description(const ovrin_description_source *source,
                                                       const void *root, char *message,
                                                       size_t message_capacity) {
  if (source == nullptr) {
    tell_caller(ovrin::error_message(ovrin::kBadStructure), message, message_capacity);
    return nullptr;
  }
  // Must stay alive until encode returns, since the nodes are read through it.
  const CallbackSource callbacks(*source);
  return handle_of(encode(callbacks.node(root)), message, message_capacity);
}

extern "C" int64_t ovrin_system_inputs(const ovrin_system *s) {
  return s == nullptr ? 0 : s->encoded.inputs();
}
extern "C" int64_t ovrin_system_outputs(const ovrin_system *s) {
  return s == nullptr ? 0 : s->encoded.outputs();
}
extern "C" int64_t ovrin_system_rules(const ovrin_system *s) {
  return s == nullptr ? 0 : s->encoded.rules();
}
extern "C" int ovrin_system_type(const ovrin_system *s) {
  // A null handle gives 0, the same answer as for a system that is not Takagi-Sugeno.
  return s != nullptr && s->encoded.type() == ovrin::fls::SystemType::TakagiSugeno ? 1 : 0;
}

extern "C" int ovrin_system_array(const ovrin_system *s, int j, int64_t *rows, int64_t *cols,
                                  double *values) {
  // j counts the arrays from 0 to 6.
  if (s == nullptr || j < 0 || j >= 7) return 1;
  // Each output pointer is optional. A caller can pass null values to learn rows and cols,
  // allocate rows * cols doubles, and call again to have them filled.
  const ArrayShape shape = result_shapes(s->encoded.arrays())[static_cast<std::size_t>(j)];
  if (rows != nullptr) *rows = shape.rows;
  if (cols != nullptr) *cols = shape.cols;
  if (values != nullptr)
    write_result(s->encoded.arrays(), j,
                 {values, static_cast<std::size_t>(shape.rows * shape.cols)});
  return 0;
}

extern "C" int ovrin_system_evaluate(const ovrin_system *s, const double *samples,
                                     int64_t nsamples, int64_t ncols, const double *resolution,
                                     int64_t nresolution, int threads, double *outputs,
                                     double *firing_strengths, char *message,
                                     size_t message_capacity) {
  // Arrays that the evaluation would read or write must be there.
  const bool any = nsamples > 0;
  // With no samples, null samples, outputs and resolution are all accepted. A null resolution is
  // also accepted with samples present, as long as nresolution is not positive; the options then
  // keep their default.
  if (s == nullptr || (any && (samples == nullptr || outputs == nullptr)) ||
      (any && nresolution > 0 && resolution == nullptr)) {
    tell_caller(kMissingArray, message, message_capacity);
    return 1;
  }
  EvaluationOptions options;
  // A negative nresolution is raised to 0 before the cast to size_t, which would otherwise make it
  // an enormous length.
  if (resolution != nullptr)
    options.resolution =
        std::span<const double>(resolution, static_cast<std::size_t>(std::max<int64_t>(nresolution, 0)));
  options.threads = threads;
  std::string why;
  // Both ways of failing meet at the tell_caller below: evaluate_into returns false with its
  // reason in why, or an allocation failure is caught and given its message here.
  try {
    if (evaluate_into(s->encoded, Samples{nsamples, ncols, samples}, options, outputs,
                      firing_strengths, why))
      return 0;
  } catch (const std::bad_alloc &) {
    why = ovrin::error_message(ovrin::kNoMemory);
  }
  tell_caller(why, message, message_capacity);
  return 1;
}

// A null handle is allowed, since deleting null does nothing.
extern "C" void ovrin_system_free(ovrin_system *s) { delete s; }
