// Stage 2 of the fast evaluator for Takagi-Sugeno systems, by blocks of
// sample rows.
//
// The rule outputs come from the plain engine's output functions on a copy
// of the block's rows, and are summed in rule order as the plain engine
// sums them. While every firing strength, weight and rule output of a block
// is finite, the only NaN the sums can produce is the processor's default
// one, so the bits cannot depend on operand order; a block where that does
// not hold is evaluated by the plain engine itself.
#ifndef OVRIN_FLS_FAST_SUGENO_H
#define OVRIN_FLS_FAST_SUGENO_H

#include <cstdint>

#include "fls/engine.h"
#include "fls/fast_failure.h"
#include "fls/fast_firing.h"

namespace ovrin::fls::fast {

// The rule outputs fail for reasons that do not depend on the samples (an
// unknown code, say), so one dry call per (rule, output) in the plain
// engine's order, on no rows, finds the failure every block would meet.
// Raises it into `sink` and returns false.
bool sugeno_outputs_callable(const EncodedSystem &system, const EngineArrays &arrays,
                             ErrorSink &sink);

struct SugenoScratch {
  double *rows = nullptr;        // block x nin: the block's samples
  double *values = nullptr;      // block x max(nin, 1): one rule output
  double *totals = nullptr;      // block
  double *grades = nullptr;      // block x nin, for the plain engine
  double *strengths = nullptr;   // block x nrules, for the plain engine
  double *outputs = nullptr;     // block x nout, for the plain engine
};

std::int64_t sugeno_scratch_size(const EncodedSystem &system, std::int64_t block);
void carve_sugeno_scratch(const EncodedSystem &system, std::int64_t block, double *room,
                          SugenoScratch &scratch);

// Outputs of rows [first, first + count), from the block's firing strengths.
void sugeno_block(const EncodedSystem &system, const EngineArrays &arrays, std::int64_t first,
                  std::int64_t count, const BlockStrengths &strengths, SugenoScratch &scratch,
                  KeyedFailure &failure);

}  // namespace ovrin::fls::fast

#endif
