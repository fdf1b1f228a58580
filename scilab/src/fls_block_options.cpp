/*
 * Finds the options that follow a fuzzy system's own layout in a block's two parameter vectors,
 * and evaluates one input sample with them. The reader accepts a tail whole or not at all. The
 * evaluator relies on what the reader returns, where resolution holds one entry of at least 1 per
 * output.
 */
#include "fls_block_options.h"

#include <algorithm>

#include "blocks/block_parameters.h"
#include "foundation/error_sink.h"
#include "foundation/error_table.h"
#include "foundation/work_buffer.h"

namespace ovrin::bridge {

std::optional<FlsBlockOptions> read_fls_block_options(std::span<const std::int32_t> ipar,
                                                      std::span<const double> rpar,
                                                      const fls::EncodedSystem &system) {
  const std::int64_t ilength =
      blocks::integer_parameter_length(system.nin, system.nout, system.nrules);
  const std::int64_t rlength = blocks::real_parameter_length(
      system.nin, system.nout, system.nrules, system.consequent_width);
  if (ilength < 0 || rlength < 0) return std::nullopt;
  // Clamped because subspan needs an offset within the vector. A vector that ends with the
  // system's own layout gives an empty tail, which is refused below.
  const auto itail = ipar.subspan(std::min<std::size_t>(ipar.size(), ilength));
  const auto rtail = rpar.subspan(std::min<std::size_t>(rpar.size(), rlength));
  if (itail.size() < 2 || rtail.empty()) return std::nullopt;
  const std::int32_t n = itail[1];
  // The integer tail must fit exactly: with three outputs it has 3 entries (one shared resolution)
  // or 5 (one for each output).
  if ((n != 1 && n != system.nout) || itail.size() != static_cast<std::size_t>(n) + 2)
    return std::nullopt;
  FlsBlockOptions options;
  options.hold = itail[0] == 1;
  options.held = rtail[0];
  for (std::int32_t o = 0; o < system.nout; ++o) {
    const std::int32_t r = itail[2 + (n == 1 ? 0 : o)];
    if (r < 1) return std::nullopt;
    options.resolution.push_back(r);
  }
  return options;
}

bool evaluate_fls_block_with(const fls::EncodedSystem &system, const FlsBlockOptions &options,
                             const double *u, double *y) {
  ErrorSink &sink = host_error_sink();
  const std::int32_t max_resolution =
      *std::max_element(options.resolution.begin(), options.resolution.end());
  WorkBuffer<double> mamdani_work;
  WorkBuffer<double> firing_strengths;
  WorkBuffer<double> term_grades;
  // With one sample, a single cell serves as the work array that evaluate_packed sizes by the
  // number of samples.
  double sugeno_cell = 0.0;
  if (!term_grades.take(system.nin) || !firing_strengths.take(system.nrules) ||
      !mamdani_work.take(checked_count({3, max_resolution}))) {
    sink.coded(kNoMemory);
    return false;
  }
  fls::EngineArrays arrays;
  arrays.samples = u;
  arrays.nsamples = 1;
  arrays.resolution = options.resolution.data();
  arrays.max_resolution = max_resolution;
  arrays.term_grades = term_grades.data();
  arrays.firing_strengths = firing_strengths.data();
  arrays.sugeno_work = &sugeno_cell;
  arrays.mamdani_work = mamdani_work.data();
  arrays.outputs = y;
  return fls::run_engine(system, arrays, sink);
}

}  // namespace ovrin::bridge
