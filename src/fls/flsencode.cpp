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
#include <optional>
#include <span>

#include "fls/flsencode.h"

#include "fls/description_reader.h"
#include "fls/encoded_fls.h"
#include "foundation/blas.h"
#include "foundation/error_sink.h"
#include "foundation/error_table.h"
#include "foundation/vector_helpers.h"
#include "foundation/work_buffer.h"
#include "gateway/host_interface.h"
#include "model/encoded_arrays.h"
#include "model/evaluation_steps.h"
#include "ovrin.h"

namespace ovrin::fls {
namespace {

using host_blocks::stk;

enum class Mode { Encode = 0, Evaluate = 1 };

// Every heap buffer of a call, freed in the evaluator's order: the encoded
// arrays, then the work buffers.
struct CallBuffers {
  EncodedFls encoded;
  model::EvaluationBuffers work;

  CallBuffers() = default;
  CallBuffers(const CallBuffers &) = delete;
  CallBuffers &operator=(const CallBuffers &) = delete;
  ~CallBuffers() { release(); }

  void release() {
    encoded.release();
    work.release();
  }
};

bool fits_int32(std::int64_t n) {
  return n >= 0 && n <= std::numeric_limits<std::int32_t>::max();
}

// dcopy, in pieces whose count fits its 32-bit argument (a single call for
// any array that a host variable can hold).
void copy_reals(const double *from, std::int64_t count, double *to) { blas::copy(count, from, to); }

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
  const auto shapes = model::result_shapes(e);
  for (const model::ArrayShape &r : shapes)
    if (!fits_int32(r.rows) || !fits_int32(r.cols)) {
      sink.coded(kNoMemory);
      return false;
    }

  double *data = nullptr;
  if (!create_real(2, shapes[0].rows, shapes[0].cols, data)) return false;
  widen_all(e.fls_codes, {data, e.fls_codes.size()});
  if (!create_real(3, shapes[1].rows, shapes[1].cols, data)) return false;
  copy_reals(e.fls_params.data(), std::ssize(e.fls_params), data);
  if (!create_real(4, shapes[2].rows, shapes[2].cols, data)) return false;
  copy_reals(e.rule_weights.data(), e.nrules, data);
  if (!create_real(5, shapes[3].rows, shapes[3].cols, data)) return false;
  widen_all(e.rule_codes.span(), {data, e.rule_codes.size()});
  if (!create_real(6, shapes[4].rows, shapes[4].cols, data)) return false;
  copy_reals(e.output_ranges.data(), std::int64_t{2} * e.nout, data);
  if (!create_real(7, shapes[5].rows, shapes[5].cols, data)) return false;
  copy_reals(e.antecedent_params.data(), kAntecedentWidth * e.antecedent_slots(), data);
  if (!create_real(8, shapes[6].rows, shapes[6].cols, data)) return false;
  copy_reals(e.consequent_params.data(), e.consequent_width * e.consequent_slots(), data);

  for (int j = 1; j <= 7; ++j) host_blocks::name_output(j, j + 1);
  return true;
}

// ---- mode 1 -------------------------------------------------------------------

// The resolution of every Mamdani output, from argument 3 when it was given;
// sets the number of the result variable.
bool read_resolution(CallBuffers &b, ErrorSink &sink, int &result_variable) {
  if (!model::take_resolution(b.encoded, b.work, sink)) return false;
  std::optional<std::span<const double>> given;
  if (host_blocks::arguments_given() >= 3) {
    result_variable = 4;
    RealArgument argument;
    if (!fetch_real(3, argument)) return false;
    given = std::span<const double>(argument.data, static_cast<std::size_t>(argument.size()));
  }
  return model::resolve_resolution(b.encoded, given, b.work, sink);
}

bool evaluate(CallBuffers &b, ErrorSink &sink) {
  const EncodedFls &e = b.encoded;
  RealArgument samples;
  if (!fetch_real(1, samples)) return false;
  if (!model::check_sample_columns(e, samples.cols, sink)) return false;
  const std::int32_t nsamples = samples.rows;

  int result_variable = 3;
  if (e.type() == SystemType::Mamdani && !read_resolution(b, sink, result_variable)) return false;

  double *outputs = nullptr;
  if (!create_real(result_variable, nsamples, e.nout, outputs)) return false;

  const bool with_strengths = host_blocks::outputs_requested() >= 2;
  if (!model::run_evaluation(e, samples.data, nsamples, b.work, outputs, with_strengths,
                             /*threads=*/0, sink))
    return false;

  // The firing strengths are created before anything is named, so that a
  // refusal of this variable leaves the call without outputs.
  if (with_strengths) {
    double *strengths = nullptr;
    if (!create_real(result_variable + 1, nsamples, e.nrules, strengths)) return false;
    copy_reals(b.work.firing_strengths.data(), std::int64_t{nsamples} * e.nrules, strengths);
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
