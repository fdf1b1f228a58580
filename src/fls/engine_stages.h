// The plain engine's stages, for the paths that reuse them: stage 1 for
// every sample, a Mamdani stage 2 for one sample, a Takagi-Sugeno stage 2
// for every sample. Each writes what run_engine's stage writes, with the
// same operations, and raises the same one message on failure.
#ifndef OVRIN_FLS_ENGINE_STAGES_H
#define OVRIN_FLS_ENGINE_STAGES_H

#include <cstdint>

#include "fls/engine.h"
#include "foundation/error_sink.h"

namespace ovrin::fls {

// Column r of firing_strengths: rule r's strength for every sample
// (term_grades is the work).
bool fire_rules(const EncodedSystem &system, const EngineArrays &arrays, ErrorSink &sink);

// Row s of outputs, from row s of firing_strengths (mamdani_work is the
// work).
bool mamdani_sample_outputs(const EncodedSystem &system, const EngineArrays &arrays,
                            std::int64_t s, ErrorSink &sink);

// Every row of outputs (sugeno_work is the work).
bool takagi_sugeno_outputs(const EncodedSystem &system, const EngineArrays &arrays,
                           ErrorSink &sink);

}  // namespace ovrin::fls

#endif
