/*
 * Encodes a description, a system or the seven arrays, and evaluates the result in memory. The
 * encode functions fill a heap-held EncodedFls and hand it to an EncodedSystem only after its
 * checks pass; otherwise the caller gets a message. Both evaluation functions go through run and
 * differ in the Destination callback, which supplies the output memory once the samples and
 * resolution are accepted. Errors are gathered in a recorder local to each call.
 */
#include "model/encoded_system.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <new>

#include "foundation/error_sink.h"
#include "foundation/error_table.h"
#include "model/description_validator.h"
#include "model/evaluation_steps.h"
#include "model/system_description.h"

namespace ovrin::model {

namespace {

// Keeps the text of the first failure, as the host would show it.
class MessageRecorder final : public ErrorSink {
 public:
  // Later errors are dropped, so the message names the first fault even if a caller further up
  // raises another.
  void coded(int code) override {
    if (text.empty()) text = error_message(code);
  }
  void direct(std::string_view t) override {
    if (text.empty()) text = std::string(t);
  }
  std::string text;
};

Encoding failed(std::string message) { return Encoding{std::nullopt, std::move(message)}; }

Encoding encoded(std::unique_ptr<fls::EncodedFls> arrays) {
  return Encoding{EncodedSystem(std::move(arrays)), {}};
}

// The caller's arrays for a given sample count, asked for once the checks
// that come before them in evalfls have passed.
using Destination = std::function<bool(std::int64_t rows, double *&outputs, double *&strengths)>;

bool run(const EncodedSystem &system, Samples samples, const EvaluationOptions &options,
         const Destination &destination, std::string &message) {
  const fls::EncodedFls &e = system.arrays();
  MessageRecorder sink;
  EvaluationBuffers work;
  // A step that returns false without raising anything still gets the internal error text, because
  // Evaluation::ok() takes an empty message for success.
  auto fail = [&] {
    message = sink.text.empty() ? error_message(kInternalError) : sink.text;
    return false;
  };
  // A negative row count is a sample matrix of no valid size, like a wrong
  // column count.
  if (!check_sample_columns(e, samples.rows < 0 ? -1 : samples.cols, sink)) return fail();
  // A host matrix has at most 2^31 - 1 rows: a larger one cannot be made.
  if (samples.rows > std::numeric_limits<std::int32_t>::max()) {
    sink.coded(kNoMemory);
    return fail();
  }
  // The buffer must be taken before it is resolved, since resolving writes into it. For a
  // Takagi-Sugeno system the given resolution is not even checked.
  if (e.type() == fls::SystemType::Mamdani &&
      !(take_resolution(e, work, sink) && resolve_resolution(e, options.resolution, work, sink)))
    return fail();
  double *outputs = nullptr;
  double *strengths = nullptr;
  if (!destination(samples.rows, outputs, strengths)) {
    sink.coded(kNoMemory);
    return fail();
  }
  // The pointer is the request for strengths here, not options.firing_strengths; this lets
  // evaluate_into ask for them by passing an array.
  const bool with_strengths = strengths != nullptr;
  const auto nsamples = static_cast<std::int32_t>(samples.rows);
  if (!run_evaluation(e, samples.data, nsamples, work, outputs, with_strengths, options.threads,
                      sink))
    return fail();
  // The product is formed in 64 bits: 100000 samples and 30000 rules give 3000000000 values, too
  // many for 32.
  if (with_strengths)
    std::copy_n(work.firing_strengths.data(), std::int64_t{nsamples} * e.nrules, strengths);
  return true;
}

}  // namespace

Encoding encode(const Node &description) {
  try {
    auto arrays = std::make_unique<fls::EncodedFls>();
    MessageRecorder sink;
    // On failure the unique_ptr frees whatever arrays the validator had already taken.
    if (!validate_description(description, *arrays, sink)) return failed(sink.text);
    return encoded(std::move(arrays));
  } catch (const std::bad_alloc &) {
    return failed(error_message(kNoMemory));
  }
}

// Presents the system as a node tree so that it passes through the same validator. This catch
// covers building the tree; the inner encode has its own.
Encoding encode(const System &system) {
  try {
    const SystemDescription description(system);
    return encode(description.root());
  } catch (const std::bad_alloc &) {
    return failed(error_message(kNoMemory));
  }
}

Encoding encode(const EncodedResults &results, EncodedCounts counts) {
  try {
    auto arrays = std::make_unique<fls::EncodedFls>();
    if (auto why = decode_results(results, counts, *arrays)) return failed(std::move(*why));
    return encoded(std::move(arrays));
  } catch (const std::bad_alloc &) {
    return failed(error_message(kNoMemory));
  }
}

Evaluation evaluate(const EncodedSystem &system, Samples samples,
                    const EvaluationOptions &options) {
  Evaluation ev;
  double none[1] = {0};  // an address for an empty result, never written
  const Destination destination = [&](std::int64_t rows, double *&outputs, double *&strengths) {
    // An allocation failure becomes false, which run reports as out of memory, so it does not
    // escape as an exception.
    try {
      ev.rows = rows;
      ev.outputs.resize(static_cast<std::size_t>(rows * system.outputs()));
      if (options.firing_strengths)
        ev.firing_strengths.resize(static_cast<std::size_t>(rows * system.rules()));
    } catch (const std::bad_alloc &) {
      return false;
    }
    // data() of an empty vector may be null; the engine writes nothing then.
    outputs = ev.outputs.data();
    strengths = options.firing_strengths ? ev.firing_strengths.data() : nullptr;
    // Null strengths would mean "not asked for" to run. With 0 rows and strengths requested, the
    // placeholder keeps the request standing and run then copies 0 values.
    if (outputs == nullptr) outputs = none;
    if (options.firing_strengths && strengths == nullptr) strengths = none;
    return true;
  };
  // Drops partial results and the row count set by the callback, so a failed evaluation carries
  // only its message.
  if (!run(system, samples, options, destination, ev.message)) {
    ev.outputs.clear();
    ev.firing_strengths.clear();
    ev.rows = 0;
  }
  return ev;
}

bool evaluate_into(const EncodedSystem &system, Samples samples,
                   const EvaluationOptions &options, double *outputs, double *firing_strengths,
                   std::string &message) {
  // The row count is ignored: the caller must have sized both arrays beforehand. `message` is
  // written only on failure, so success is told by the return value.
  const Destination destination = [&](std::int64_t, double *&o, double *&s) {
    o = outputs;
    s = firing_strengths;
    return true;
  };
  return run(system, samples, options, destination, message);
}

}  // namespace ovrin::model
