// flsencode(mode): the routine behind the host functions flsencode (mode 0:
// publish the encoded arrays) and evalfls (mode 1: evaluate the system on a
// matrix of samples).
//
// Both modes read the description first, so a faulty description is
// reported before anything about the samples. Every heap buffer of a call
// lives in one CallBuffers, and every way out (success, coded error, host
// refusal, engine failure) goes through its release, which frees them in a
// fixed order. No output is named unless the whole call succeeded.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "fls/flsencode.h"

#include "fls/description_reader.h"
#include "fls/encoded_fls.h"
#include "fls/fast_engine.h"
#include "fls/fast_memory_budget.h"
#include "foundation/blas.h"
#include "foundation/error_sink.h"
#include "foundation/error_table.h"
#include "foundation/vector_helpers.h"
#include "foundation/work_buffer.h"
#include "gateway/host_interface.h"
#include "ovrin.h"

namespace ovrin::fls {
namespace {

using host_blocks::stk;

constexpr std::int32_t kDefaultResolution = 1001;

enum EvaluationError : int {
  kBadSampleColumns = 200,
  kBadResolutionSize = 210,
  kBadResolutionValue = 211,
};

enum class Mode { Encode = 0, Evaluate = 1 };

struct CallBuffers {
  EncodedFls encoded;
  WorkBuffer<std::int32_t> resolution;
  WorkBuffer<double> term_grades;
  WorkBuffer<double> firing_strengths;
  WorkBuffer<double> sugeno_work;
  WorkBuffer<double> mamdani_work;

  CallBuffers() = default;
  CallBuffers(const CallBuffers &) = delete;
  CallBuffers &operator=(const CallBuffers &) = delete;
  ~CallBuffers() { release(); }

  void release() {
    encoded.release();
    resolution.release();
    term_grades.release();
    firing_strengths.release();
    sugeno_work.release();
    mamdani_work.release();
  }
};

bool fits_int32(std::int64_t n) {
  return n >= 0 && n <= std::numeric_limits<std::int32_t>::max();
}

// dcopy, in pieces whose count fits its 32-bit argument (a single call for
// any array that a host variable can hold).
void copy_reals(const double *from, std::int64_t count, double *to) {
  constexpr std::int64_t kPiece = std::numeric_limits<std::int32_t>::max();
  while (count > 0) {
    const std::int64_t n = std::min(count, kPiece);
    blas::copy(static_cast<int>(n), from, to);
    from += n;
    to += n;
    count -= n;
  }
}

// Creates real variable `number` of rows x cols (both known to fit 32 bits);
// false when the host refused it, having said why.
bool create_real(int number, std::int64_t rows, std::int64_t cols, double *&data) {
  const int k = number;
  const int r = static_cast<int>(rows);
  const int c = static_cast<int>(cols);
  int l = 0;
  if (!createvar_(&k, "d", &r, &c, &l, 1)) return false;
  data = stk(l);
  return true;
}

struct RealArgument {
  int rows = 0;
  int cols = 0;
  const double *data = nullptr;
  std::int64_t size() const { return std::int64_t{rows} * cols; }
};

// Fetches argument k as a real matrix; false when the host refused it.
bool fetch_real(int k, RealArgument &argument) {
  int l = 0;
  if (!getrhsvar_(&k, "d", &argument.rows, &argument.cols, &l, 1)) return false;
  argument.data = stk(l);
  return true;
}

// ---- mode 0 -------------------------------------------------------------------

// Variables 2 to 8 hold the seven arrays; they become outputs 1 to 7.
bool publish_encoded(const EncodedFls &e, ErrorSink &sink) {
  struct Result {
    std::int64_t rows, cols;
  };
  const Result results[7] = {
      {7, 1},
      {3, 1},
      {e.nrules, 1},
      {e.nrules, e.rule_code_columns()},
      {e.nout, 2},
      {kAntecedentWidth, e.antecedent_slots()},
      {e.consequent_width, e.consequent_slots()},
  };
  for (const Result &r : results)
    if (!fits_int32(r.rows) || !fits_int32(r.cols)) {
      sink.coded(kNoMemory);
      return false;
    }

  double *data = nullptr;
  if (!create_real(2, results[0].rows, results[0].cols, data)) return false;
  widen_all(e.fls_codes, {data, e.fls_codes.size()});
  if (!create_real(3, results[1].rows, results[1].cols, data)) return false;
  copy_reals(e.fls_params.data(), std::ssize(e.fls_params), data);
  if (!create_real(4, results[2].rows, results[2].cols, data)) return false;
  copy_reals(e.rule_weights.data(), e.nrules, data);
  if (!create_real(5, results[3].rows, results[3].cols, data)) return false;
  widen_all(e.rule_codes.span(), {data, e.rule_codes.size()});
  if (!create_real(6, results[4].rows, results[4].cols, data)) return false;
  copy_reals(e.output_ranges.data(), std::int64_t{2} * e.nout, data);
  if (!create_real(7, results[5].rows, results[5].cols, data)) return false;
  copy_reals(e.antecedent_params.data(), kAntecedentWidth * e.antecedent_slots(), data);
  if (!create_real(8, results[6].rows, results[6].cols, data)) return false;
  copy_reals(e.consequent_params.data(), e.consequent_width * e.consequent_slots(), data);

  for (int j = 1; j <= 7; ++j) host_blocks::name_output(j, j + 1);
  return true;
}

// ---- mode 1 -------------------------------------------------------------------

// The resolution of every Mamdani output, from argument 3 when it was given;
// sets the number of the result variable and the largest resolution.
bool read_resolution(CallBuffers &b, ErrorSink &sink, int &result_variable,
                     std::int32_t &max_resolution) {
  const EncodedFls &e = b.encoded;
  if (!b.resolution.take(e.nout)) {
    sink.coded(kNoMemory);
    return false;
  }
  auto resolution = b.resolution.span();
  if (host_blocks::arguments_given() < 3) {
    std::fill(resolution.begin(), resolution.end(), kDefaultResolution);
  } else {
    result_variable = 4;
    RealArgument given;
    if (!fetch_real(3, given)) return false;
    if (given.size() == 1) {
      std::fill(resolution.begin(), resolution.end(), truncate_to_int32(given.data[0]));
    } else if (given.size() == e.nout) {
      truncate_all({given.data, resolution.size()}, resolution);
    } else {
      sink.coded(kBadResolutionSize);
      return false;
    }
  }
  for (std::size_t o = 0; o < resolution.size(); ++o) {
    if (resolution[o] < 1) {
      sink.coded(kBadResolutionValue);
      return false;
    }
    max_resolution = o == 0 ? resolution[o] : std::max(max_resolution, resolution[o]);
  }
  return true;
}

bool evaluate(CallBuffers &b, ErrorSink &sink) {
  const EncodedFls &e = b.encoded;
  RealArgument samples;
  if (!fetch_real(1, samples)) return false;
  if (samples.cols != e.nin) {
    sink.coded(kBadSampleColumns);
    return false;
  }
  const std::int32_t nsamples = samples.rows;

  int result_variable = 3;
  std::int32_t max_resolution = kDefaultResolution;
  const bool mamdani = e.type() == SystemType::Mamdani;
  if (mamdani && !read_resolution(b, sink, result_variable, max_resolution)) return false;

  double *outputs = nullptr;
  if (!create_real(result_variable, nsamples, e.nout, outputs)) return false;

  const bool taken =
      fast::fits_memory(checked_count({3, max_resolution}) + checked_count({nsamples, e.nrules})) &&
      b.term_grades.take(checked_count({nsamples, e.nin})) &&
      b.firing_strengths.take(checked_count({nsamples, e.nrules})) &&
      b.sugeno_work.take(mamdani ? 1 : nsamples) &&
      b.mamdani_work.take(mamdani ? checked_count({3, max_resolution}) : 1);
  if (!taken) {
    sink.coded(kNoMemory);
    return false;
  }

  // A Takagi-Sugeno system reads no resolution; the engine still takes an
  // address.
  const std::int32_t no_resolution = 0;
  const std::int32_t *resolution = mamdani ? b.resolution.data() : &no_resolution;
  // The fast evaluator: the engine's results and messages, on every core.
  const bool with_strengths = host_blocks::outputs_requested() >= 2;
  if (!run_engine_fast(e, samples.data, nsamples, resolution, max_resolution,
                       b.term_grades.data(), b.firing_strengths.data(), b.sugeno_work.data(),
                       b.mamdani_work.data(), outputs, with_strengths, sink))
    return false;  // the failing routine has raised its message

  // The firing strengths are created before anything is named, so that a
  // refusal of this variable leaves the call without outputs.
  if (with_strengths) {
    double *strengths = nullptr;
    if (!create_real(result_variable + 1, nsamples, e.nrules, strengths)) return false;
    copy_reals(b.firing_strengths.data(), std::int64_t{nsamples} * e.nrules, strengths);
  }
  host_blocks::name_output(1, result_variable);
  if (with_strengths) host_blocks::name_output(2, result_variable + 1);
  return true;
}

}  // namespace

// Reads the description and then publishes or evaluates it. Raises at most
// one message; false when the call failed.
bool encode_or_evaluate(int mode, ErrorSink &sink) {
  if (mode != static_cast<int>(Mode::Encode) && mode != static_cast<int>(Mode::Evaluate)) {
    sink.coded(kInternalError);
    return false;
  }
  const bool evaluating = mode == static_cast<int>(Mode::Evaluate);
  CallBuffers buffers;
  bool ok = read_description(GetData(evaluating ? 2 : 1), buffers.encoded, sink);
  if (ok) ok = evaluating ? evaluate(buffers, sink) : publish_encoded(buffers.encoded, sink);
  buffers.release();
  return ok;
}

}  // namespace ovrin::fls

extern "C" int flsencode(int mode) {
  ovrin::fls::encode_or_evaluate(mode, ovrin::host_error_sink());
  return 0;
}
