// The inference engine for callers that evaluate a few samples per call (the
// FLS block, flsengine_, a small evalfls call): run_engine's results and
// messages, bit for bit, in the caller's buffers, allocating nothing and
// keeping nothing between calls.
//
// Stage 1 and the Takagi-Sugeno stage 2 are the plain engine's own. The
// Mamdani stage 2 goes sample by sample and does only the work that can
// change a bit of the result, when the sample is clean (every firing
// strength and every graded consequent set in [0, 1]), as the fast
// evaluator's short cuts do (fast_mamdani.h):
//   - a rule of strength +-0 whose consequent is a triangle, a trapezoid
//     or a Gaussian is not graded at all: such a set lies in [0, 1] or is
//     NaN, so the minimum implies +-0 from it, and the product does too
//     when no NaN can arise (parameters and points of moderate size);
//     +-0 aggregated into a finite non-negative set changes nothing. Its
//     parameters are still checked, as grading them would;
//   - a triangle or trapezoid is graded only between its feet, outside
//     which it is exactly +0 on points in increasing order, side by side in
//     vectors; a Gaussian in vectors too (engine_per_sample_grades.h), each
//     grade with gaussmf's bits;
//   - the min and max norms of a one-sample row are folded in place;
//   - implication and aggregation of all the firing rules run as one pass
//     over the points, chunk by chunk, each point's aggregate held in a
//     register through the rules in their order (rule by rule when more
//     sets fire than the engine keeps graded at once);
//   - the centroid sums run over the points some rule touched only.
// A sample that is not clean, or meets any failure, is evaluated again by
// the plain engine's stage 2, which is exact by construction and raises the
// message. The contents of mamdani_work afterwards are not the plain
// engine's (they are work).
#ifndef OVRIN_FLS_ENGINE_PER_SAMPLE_H
#define OVRIN_FLS_ENGINE_PER_SAMPLE_H

#include "fls/engine.h"
#include "foundation/error_sink.h"

namespace ovrin::fls {

bool run_engine_per_sample(const EncodedSystem &system, const EngineArrays &arrays,
                           ErrorSink &sink);

}  // namespace ovrin::fls

#endif
