// The steps of an evaluation that evalfls and the in-process API share, so
// that both check the same things in the same order, take the same buffers
// and give the same bits and messages.
//
// The order: the samples' column count (200), then for a Mamdani system the
// resolution (its buffer, 210 for a wrong count, 211 for a value below 1),
// then the caller's outputs, then the work buffers and the fast evaluator.
#ifndef OVRIN_MODEL_EVALUATION_STEPS_H
#define OVRIN_MODEL_EVALUATION_STEPS_H

#include <cstdint>
#include <optional>
#include <span>

#include "fls/encoded_fls.h"
#include "foundation/error_sink.h"
#include "foundation/work_buffer.h"

namespace ovrin::model {

inline constexpr std::int32_t kDefaultResolution = 1001;

// The work buffers of one evaluation, freed in a fixed order.
struct EvaluationBuffers {
  WorkBuffer<std::int32_t> resolution;
  WorkBuffer<double> term_grades;
  WorkBuffer<double> firing_strengths;
  WorkBuffer<double> sugeno_work;
  WorkBuffer<double> mamdani_work;
  std::int32_t max_resolution = kDefaultResolution;

  void release() {
    resolution.release();
    term_grades.release();
    firing_strengths.release();
    sugeno_work.release();
    mamdani_work.release();
  }
};

// Raises 200 unless the samples have one column per input.
bool check_sample_columns(const fls::EncodedFls &e, std::int64_t columns, ErrorSink &sink);

// The resolution of every Mamdani output, in two steps because evalfls
// takes the buffer before it reads its third argument: the buffer, then
// `given` (one value for all or one per output, truncated) or the default
// 1001 when absent. Only for a Mamdani system: a Takagi-Sugeno system reads
// none.
bool take_resolution(const fls::EncodedFls &e, EvaluationBuffers &b, ErrorSink &sink);
bool resolve_resolution(const fls::EncodedFls &e, std::optional<std::span<const double>> given,
                        EvaluationBuffers &b, ErrorSink &sink);

// Takes the work buffers and evaluates `nsamples` samples (column-major,
// nsamples x nin) into `outputs` (nsamples x nout); the firing strengths
// stay in b.firing_strengths (nsamples x nrules) when `with_strengths`.
// `threads` caps the threads (0: the OVRIN_THREADS setting).
bool run_evaluation(const fls::EncodedFls &e, const double *samples, std::int32_t nsamples,
                    EvaluationBuffers &b, double *outputs, bool with_strengths, int threads,
                    ErrorSink &sink);

}  // namespace ovrin::model

#endif
