// The fast evaluator behind evalfls: the plain engine's results, bit for
// bit, and its one message on failure, computed with less work and on
// several threads.
//
//   - Firing strengths by blocks of rows, each distinct antecedent term
//     graded once per block.
//   - Mamdani: sample points and consequent sets once per call; per sample,
//     only the rules that fire and the stretches of points that can change
//     the aggregated set, every rule of a stretch applied while the set is
//     held in registers, centroids of several samples side by side
//     (fast_mamdani.h says when each short cut is exact; other samples go
//     through the plain engine).
//   - Blocks of rows are shared among threads (OVRIN_THREADS, default: every
//     processor). Every block writes its own rows and records its failures
//     with their position in the plain engine's loop order; the earliest is
//     raised, once, so results and messages do not depend on the thread
//     count.
//
//   - A call of a few samples runs the per-sample engine
//     (engine_per_sample.h) in the caller's arrays, on the calling thread.
//
// The engine's contract holds: arrays as run_engine takes them. Past a few
// samples term_grades, sugeno_work and mamdani_work are not used, so their
// pages stay untouched. The extra buffers are taken on the calling
// thread through WorkBuffer; when one cannot be taken the call fails with
// "No more memory!", as a failed buffer of the evaluator does.
#ifndef OVRIN_FLS_FAST_ENGINE_H
#define OVRIN_FLS_FAST_ENGINE_H

#include <cstdint>

#include "fls/encoded_fls.h"
#include "fls/engine.h"
#include "foundation/error_sink.h"

namespace ovrin::fls {

struct FastOptions {
  int threads = 0;                // 0: the OVRIN_THREADS setting
  bool baseline_kernels = false;  // the kernels and grades for any x86-64, even where AVX2 runs
  // False when nobody reads firing_strengths afterwards: each block then
  // keeps its own, and past a few samples the caller's array is left
  // untouched.
  bool keep_strengths = true;
};

// run_engine's results and messages.
bool run_engine_fast(const EncodedSystem &system, const EngineArrays &arrays, ErrorSink &sink,
                     const FastOptions &options = {});

// The evaluator's call: an encoded system and the buffers it has taken, with
// the counts as flsengine_ takes them. firing_strengths is written only
// when `strengths_wanted`.
bool run_engine_fast(const EncodedFls &encoded, const double *samples, std::int32_t nsamples,
                     const std::int32_t *resolution, std::int32_t max_resolution,
                     double *term_grades, double *firing_strengths, double *sugeno_work,
                     double *mamdani_work, double *outputs, bool strengths_wanted,
                     ErrorSink &sink);

}  // namespace ovrin::fls

#endif
