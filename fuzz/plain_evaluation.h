// The reference the description target holds evalfls to: the same system
// encoded once by the in-process API (flsencode's arrays) and evaluated by
// the plain engine (flsengine_), with the buffers and resolutions evalfls
// would give it.
#ifndef OVRIN_FUZZ_PLAIN_EVALUATION_H
#define OVRIN_FUZZ_PLAIN_EVALUATION_H

#include <optional>
#include <vector>

#include "ovrin/host.h"

namespace ovrin::fuzz {

struct PlainEvaluation {
  std::vector<double> outputs;           // nsamples x nout
  std::vector<double> firing_strengths;  // nsamples x nrules
  std::vector<host::Message> messages;   // the engine's one message, or none
};

// nullopt when evalfls would stop before its engine: a faulty description,
// samples or resolution, or arguments the host refuses. `resolution` is
// nullptr when the call has no third argument.
std::optional<PlainEvaluation> evaluate_plain(host::Host &host, const host::Value &samples,
                                              const host::Value &description,
                                              const host::Value *resolution);

}  // namespace ovrin::fuzz

#endif
