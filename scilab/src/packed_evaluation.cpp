/*
 * Evaluates a fuzzy system given as a block's integer and real parameter vectors, and returns one
 * row of outputs for each row of samples. The arguments are checked and the system decoded before
 * the work arrays are sized from it and the engine runs. Failure texts are collected from the
 * bridge's block messages, so this has to run while no library call is active: messages raised
 * during a call go to that call's list.
 */
#include "packed_evaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "blocks/block_parameters.h"
#include "call_state.h"
#include "fls/engine.h"
#include "fls/engine_per_sample.h"
#include "foundation/error_sink.h"
#include "foundation/error_table.h"
#include "foundation/work_buffer.h"

namespace ovrin::bridge {
namespace {

using host::Value;

constexpr std::int32_t kDefaultResolution = 1001;
// Library message codes for a wrong number of sample columns, a wrong number of resolutions and a
// resolution out of range.
constexpr int kInputSize = 200;
constexpr int kResolutionSize = 210;
constexpr int kResolutionValues = 211;

// The library's coded message `code`, as the call's failure.
BridgeOutcome coded(int code) {
  // The text is picked up from the block messages; taking them also empties the list.
  host_error_sink().coded(code);
  const auto raised = take_block_messages();
  if (raised.empty()) return {{}, "libovrin: error " + std::to_string(code) + "."};
  return {{}, raised.front().text, raised.front().number};
}

BridgeOutcome failed_evaluation() {
  const auto raised = take_block_messages();
  if (raised.empty()) return {{}, "fls_eval_packed: the evaluation failed."};
  return {{}, raised.front().text, raised.front().number};
}

bool real_matrix(const Value &v) { return v.kind() == Value::Kind::Real; }

}  // namespace

// Needs at least three arguments: the samples, the integer parameters and the real parameters. An
// optional fourth holds the resolutions, one for all outputs or one for each.
BridgeOutcome evaluate_packed(std::string_view fname, const std::vector<Value> &args) {
  take_block_messages();  // none of a block's belongs to this call
  for (std::size_t k = 0; k < args.size(); ++k)
    if (!real_matrix(args[k]))
      return {{}, std::string(fname) + ": Wrong type for input argument #" + std::to_string(k + 1) +
                      ": A real matrix expected."};
  const Value &samples = args[0];
  std::vector<std::int32_t> ipar;
  ipar.reserve(static_cast<std::size_t>(args[1].size()));
  for (double v : args[1].reals()) {
    // The negated comparison refuses NaN as well as values too large. Values that pass lose their
    // fraction: 2.9 becomes 2.
    if (!(std::fabs(v) <= std::numeric_limits<std::int32_t>::max())) return coded(2000);
    ipar.push_back(static_cast<std::int32_t>(v));
  }
  const std::span<const double> rpar(args[2].reals());
  const std::int64_t nin = ipar.size() > 1 ? ipar[1] : 0;
  const std::int64_t nout = ipar.size() > 2 ? ipar[2] : 0;
  fls::EncodedSystem system;
  if (const int code = blocks::read_block_system(ipar, rpar, nin, nout, system); code != 0)
    return coded(code);
  if (samples.cols() != system.nin) return coded(kInputSize);

  const bool mamdani = !fls::runs_as_takagi_sugeno(system.fls_codes[fls::kSystemType]);
  std::vector<std::int32_t> resolution(static_cast<std::size_t>(system.nout), kDefaultResolution);
  // Takagi-Sugeno systems keep the default, and their fourth argument is ignored once its type has
  // been checked.
  if (mamdani && args.size() > 3) {
    const auto &r = args[3].reals();
    if (r.size() != 1 && static_cast<std::int64_t>(r.size()) != system.nout)
      return coded(kResolutionSize);
    for (std::int64_t o = 0; o < system.nout; ++o) {
      // Truncated before the range check: 1.9 counts as 1, while 0.5 becomes 0 and is refused.
      const double v = std::trunc(r[r.size() == 1 ? 0 : static_cast<std::size_t>(o)]);
      if (!(v >= 1 && v <= std::numeric_limits<std::int32_t>::max())) return coded(kResolutionValues);
      resolution[static_cast<std::size_t>(o)] = static_cast<std::int32_t>(v);
    }
  }
  const std::int32_t max_resolution = *std::max_element(resolution.begin(), resolution.end());
  const std::int64_t nsamples = samples.rows();

  WorkBuffer<double> outputs, term_grades, firing, sugeno_work, mamdani_work;
  // mamdani_work depends on the largest resolution and not on the samples: 3 x 1001 = 3003 values
  // by default. sugeno_work keeps one cell even when there are no samples.
  if (!outputs.take(checked_count({nsamples, system.nout})) ||
      !term_grades.take(checked_count({nsamples, system.nin})) ||
      !firing.take(checked_count({nsamples, system.nrules})) ||
      !sugeno_work.take(std::max<std::int64_t>(nsamples, 1)) ||
      !mamdani_work.take(checked_count({3, max_resolution})))
    return coded(kNoMemory);
  // A host matrix's row count fits 32 bits.
  const fls::EngineArrays arrays = fls::engine_arrays(
      samples.reals().data(), static_cast<std::int32_t>(nsamples), resolution.data(),
      max_resolution, term_grades.data(), firing.data(), sugeno_work.data(), mamdani_work.data(),
      outputs.data());
  // The block's and flsengine_'s engine: the plain engine's bits, sample by sample.
  if (!fls::run_engine_per_sample(system, arrays, host_error_sink())) return failed_evaluation();
  // Copied because the result has to outlive the work buffers, which are local to this function.
  std::vector<double> y(outputs.data(), outputs.data() + nsamples * system.nout);
  return {{Value::real(static_cast<int>(nsamples), static_cast<int>(system.nout), std::move(y))}, {}};
}

}  // namespace ovrin::bridge
