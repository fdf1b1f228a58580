// The in-process API: encode a system once, evaluate it many times, with the
// bits and messages of evalfls and without a host.
//
//   const Encoding enc = encode(system);              // a Node, a System or the seven arrays
//   if (!enc.ok()) report(enc.message);
//   const Evaluation ev = evaluate(*enc.system, samples, options);
//
// Samples are an nsamples x nin matrix, column-major (sample s of input i at
// data[i * nsamples + s]), as evalfls takes them; outputs are nsamples x
// nout and firing strengths nsamples x nrules, column-major too. No state is
// kept between calls and an EncodedSystem does not change once made, so one
// may be evaluated from several threads at once.
#ifndef OVRIN_MODEL_ENCODED_SYSTEM_H
#define OVRIN_MODEL_ENCODED_SYSTEM_H

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fls/encoded_fls.h"
#include "model/description_node.h"
#include "model/encoded_arrays.h"
#include "model/system.h"

namespace ovrin::model {

class EncodedSystem {
 public:
  explicit EncodedSystem(std::unique_ptr<fls::EncodedFls> arrays) : arrays_(std::move(arrays)) {}

  std::int32_t inputs() const { return arrays_->nin; }
  std::int32_t outputs() const { return arrays_->nout; }
  std::int32_t rules() const { return arrays_->nrules; }
  fls::SystemType type() const { return arrays_->type(); }
  const fls::EncodedFls &arrays() const { return *arrays_; }

 private:
  std::unique_ptr<fls::EncodedFls> arrays_;
};

// An encoded system, or the one message that encoding raised.
struct Encoding {
  std::optional<EncodedSystem> system;
  std::string message;
  bool ok() const { return system.has_value(); }
};

// Through the one validator: the codes and messages of flsencode.
Encoding encode(const Node &description);
Encoding encode(const System &system);
// The seven arrays of flsencode (model/encoded_arrays.h says what is checked).
Encoding encode(const EncodedResults &results, EncodedCounts counts);

struct Samples {
  std::int64_t rows = 0;  // samples
  std::int64_t cols = 0;  // must be the input count
  const double *data = nullptr;
};

struct EvaluationOptions {
  // evalfls's third argument: one resolution for every Mamdani output or one
  // per output; absent: 1001 points. A Takagi-Sugeno system ignores it.
  std::optional<std::span<const double>> resolution;
  bool firing_strengths = false;
  // At most this many threads (0: the OVRIN_THREADS setting, by default
  // every processor). Results do not depend on it.
  int threads = 0;
};

struct Evaluation {
  std::int64_t rows = 0;
  std::vector<double> outputs;           // rows x nout
  std::vector<double> firing_strengths;  // rows x nrules, when asked for
  std::string message;                   // the failure; empty on success
  bool ok() const { return message.empty(); }
};

Evaluation evaluate(const EncodedSystem &system, Samples samples,
                    const EvaluationOptions &options = {});

// The same into the caller's arrays: `outputs` (rows x nout) and, when not
// null, `firing_strengths` (rows x nrules); options.firing_strengths is not
// read. On failure returns false with
// the message; the arrays may then have been written.
bool evaluate_into(const EncodedSystem &system, Samples samples,
                   const EvaluationOptions &options, double *outputs, double *firing_strengths,
                   std::string &message);

}  // namespace ovrin::model

#endif
