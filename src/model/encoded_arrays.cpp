/*
 * Converts an encoded system to the seven column-major arrays of doubles and back. The shapes from
 * result_shapes tie both directions together: write_result numbers its results in that order, and
 * decode_results measures the given arrays against them. Decoding puts the codes and counts into
 * the system first, then takes its arrays, and copies only once the sizes agree.
 */
#include "model/encoded_arrays.h"

#include <algorithm>
#include <limits>

#include "foundation/error_table.h"
#include "foundation/vector_helpers.h"

namespace ovrin::model {
namespace {

// Guards the narrowing casts in decode_results: 2147483647 passes, 2147483648 is refused.
bool fits(std::int64_t n, std::int64_t low) {
  return n >= low && n <= std::numeric_limits<std::int32_t>::max();
}

std::int64_t size_of(const ArrayShape &s) { return s.rows * s.cols; }

}  // namespace

std::array<ArrayShape, 7> result_shapes(const fls::EncodedFls &e) {
  return {{
      {7, 1},
      {3, 1},
      {e.nrules, 1},
      {e.nrules, e.rule_code_columns()},
      {e.nout, 2},
      {fls::kAntecedentWidth, e.antecedent_slots()},
      {e.consequent_width, e.consequent_slots()},
  }};
}

void write_result(const fls::EncodedFls &e, int j, std::span<double> to) {
  // The length comes from `to` alone, so `to` must have exactly rows x cols elements of shape j; a
  // longer one would read past the source array.
  auto copy = [&](const double *from) { std::copy_n(from, to.size(), to.begin()); };
  switch (j) {
    case 0: widen_all(e.fls_codes, to); break;
    case 1: copy(e.fls_params.data()); break;
    case 2: copy(e.rule_weights.data()); break;
    case 3: widen_all(e.rule_codes.span(), to); break;
    case 4: copy(e.output_ranges.data()); break;
    case 5: copy(e.antecedent_params.data()); break;
    case 6: copy(e.consequent_params.data()); break;
    default: break;
  }
}

std::optional<std::string> decode_results(const EncodedResults &r, EncodedCounts counts,
                                          fls::EncodedFls &out) {
  if (!fits(counts.nin, 0) || !fits(counts.nout, 0) || !fits(counts.nrules, 1))
    return kCountsOutOfRange;
  // Must come before the type is read, since fls_codes[0] needs a non-empty span.
  if (r.fls_codes.size() != 7 || r.fls_params.size() != 3)
    return kNoCodes;
  const std::int32_t type = truncate_to_int32(r.fls_codes[0]);
  if (type != 0 && type != fls::kTakagiSugeno)
    return "the encoded arrays give no system: the system type is neither 0 nor 1";

  // take_arrays has no arguments, so the codes and counts must already be in `out` when it runs.
  truncate_all(r.fls_codes, out.fls_codes);
  std::copy_n(r.fls_params.begin(), 3, out.fls_params.begin());
  out.nin = static_cast<std::int32_t>(counts.nin);
  out.nout = static_cast<std::int32_t>(counts.nout);
  out.nrules = static_cast<std::int32_t>(counts.nrules);
  if (!out.take_arrays()) return error_message(kNoMemory);

  const auto shapes = result_shapes(out);
  const std::span<const double> given[7] = {r.fls_codes,     r.fls_params,        r.rule_weights,
                                            r.rule_codes,    r.output_ranges,     r.antecedent_params,
                                            r.consequent_params};
  // Starts at 2 because the first two lengths were checked above. Only the element total is
  // compared, so 2 x 3 and 3 x 2 pass alike.
  for (int j = 2; j < 7; ++j)
    if (static_cast<std::int64_t>(given[j].size()) != size_of(shapes[static_cast<std::size_t>(j)]))
      return std::string("the encoded arrays give no system: ") + kResultNames[static_cast<std::size_t>(j)] +
             " does not have the size its counts give";

  // The copies take their lengths from the input; the size check above keeps them within the
  // arrays of `out`.
  std::copy(r.rule_weights.begin(), r.rule_weights.end(), out.rule_weights.data());
  truncate_all(r.rule_codes, out.rule_codes.span());
  std::copy(r.output_ranges.begin(), r.output_ranges.end(), out.output_ranges.data());
  std::copy(r.antecedent_params.begin(), r.antecedent_params.end(), out.antecedent_params.data());
  std::copy(r.consequent_params.begin(), r.consequent_params.end(), out.consequent_params.data());
  return std::nullopt;
}

}  // namespace ovrin::model
