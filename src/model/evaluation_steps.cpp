/*
 * Carries out the steps of one evaluation on a shared EvaluationBuffers. For a Mamdani system
 * take_resolution must run before resolve_resolution, which fills that buffer and sets
 * max_resolution; run_evaluation then sizes its work buffer from that maximum and calls the
 * engine. A step returns false once an error has been raised, and the caller must stop there.
 */
#include "model/evaluation_steps.h"

#include <algorithm>

#include "fls/fast_engine.h"
#include "fls/fast_memory_budget.h"
#include "foundation/error_table.h"
#include "foundation/vector_helpers.h"

namespace ovrin::model {
namespace {

enum EvaluationError : int {
  kBadSampleColumns = 200,
  kBadResolutionSize = 210,
  kBadResolutionValue = 211,
};

// Returns false so that `condition || raise(...)` both reports the error and gives the step's
// result.
bool raise(ErrorSink &sink, int code) {
  sink.coded(code);
  return false;
}

}  // namespace

bool check_sample_columns(const fls::EncodedFls &e, std::int64_t columns, ErrorSink &sink) {
  return columns == e.nin || raise(sink, kBadSampleColumns);
}

bool take_resolution(const fls::EncodedFls &e, EvaluationBuffers &b, ErrorSink &sink) {
  return b.resolution.take(e.nout) || raise(sink, kNoMemory);
}

// With three outputs, {50} gives 50, 50, 50 and {50, 101, 20.7} gives 50, 101, 20 with a maximum
// of 101. An empty span is not the same as an absent one: it is refused for its size.
bool resolve_resolution(const fls::EncodedFls &e, std::optional<std::span<const double>> given,
                        EvaluationBuffers &b, ErrorSink &sink) {
  auto resolution = b.resolution.span();
  if (!given) {
    std::fill(resolution.begin(), resolution.end(), kDefaultResolution);
  } else if (given->size() == 1) {
    std::fill(resolution.begin(), resolution.end(), truncate_to_int32((*given)[0]));
  } else if (static_cast<std::int64_t>(given->size()) == e.nout) {
    truncate_all(given->first(resolution.size()), resolution);
  } else {
    return raise(sink, kBadResolutionSize);
  }
  // Runs after truncation, so 0.9 has become 0 and is refused. The first output replaces the
  // default maximum; otherwise a maximum below 1001 could never result.
  for (std::size_t o = 0; o < resolution.size(); ++o) {
    if (resolution[o] < 1) return raise(sink, kBadResolutionValue);
    b.max_resolution = o == 0 ? resolution[o] : std::max(b.max_resolution, resolution[o]);
  }
  return true;
}

bool run_evaluation(const fls::EncodedFls &e, const double *samples, std::int32_t nsamples,
                    EvaluationBuffers &b, double *outputs, bool with_strengths, int threads,
                    ErrorSink &sink) {
  const bool mamdani = e.type() == fls::SystemType::Mamdani;
  // Weighed together before any is taken: a request that cannot fit the
  // memory limit fails at once instead of exhausting the machine.
  const std::int64_t sizes[] = {checked_count({nsamples, e.nin}),
                                checked_count({nsamples, e.nrules}),
                                mamdani ? checked_count({3, b.max_resolution}) : nsamples};
  std::int64_t doubles = 0;
  // A negative count turns the sum to -1 and it stays there, so later sizes cannot hide it. A
  // Mamdani system with 1000 samples, 2 inputs, 5 rules and a maximum of 101 needs 2000 + 5000 +
  // 303 = 7303 doubles.
  for (std::int64_t n : sizes) doubles = n < 0 || doubles < 0 ? -1 : doubles + n;
  // Stops at the first buffer that cannot be taken. The work buffer of the other system type gets
  // a single element.
  const bool taken =
      fls::fast::fits_memory(doubles) &&
      b.term_grades.take(checked_count({nsamples, e.nin})) &&
      b.firing_strengths.take(checked_count({nsamples, e.nrules})) &&
      b.sugeno_work.take(mamdani ? 1 : nsamples) &&
      b.mamdani_work.take(mamdani ? checked_count({3, b.max_resolution}) : 1);
  if (!taken) return raise(sink, kNoMemory);

  // A Takagi-Sugeno system reads no resolution; the engine still takes an
  // address.
  const std::int32_t no_resolution = 0;
  const std::int32_t *resolution = mamdani ? b.resolution.data() : &no_resolution;
  const fls::EngineArrays arrays = fls::engine_arrays(
      samples, nsamples, resolution, b.max_resolution, b.term_grades.data(),
      b.firing_strengths.data(), b.sugeno_work.data(), b.mamdani_work.data(), outputs);
  fls::FastOptions options;
  // A negative thread count is treated as 0, the default setting.
  options.threads = std::max(threads, 0);
  options.keep_strengths = with_strengths;
  // The fast evaluator: the engine's results and messages, on every core;
  // on failure the failing routine has raised its message.
  return fls::run_engine_fast(e.view(), arrays, sink, options);
}

}  // namespace ovrin::model
