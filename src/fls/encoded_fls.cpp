/*
 * Sizes an encoded system's heap arrays from the counts and type set beforehand, and frees them.
 */
#include "fls/encoded_fls.h"

#include <limits>

#include "foundation/vector_helpers.h"

namespace ovrin::fls {

std::optional<std::int32_t> consequent_width(SystemType type, std::int32_t nin) {
  if (type == SystemType::Mamdani) return static_cast<std::int32_t>(kMamdaniConsequentWidth);
  // Widened before adding, so nin = 2147483647 gives 2147483648 and is refused instead of
  // overflowing.
  const std::int64_t width = std::int64_t{nin} + 1;
  if (width < 1 || width > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(width);
}

bool EncodedFls::take_arrays() {
  const auto width = fls::consequent_width(type(), nin);
  if (!width) return false;
  consequent_width = *width;

  // With 2 inputs, 1 output and 3 Takagi-Sugeno rules, P is 3: 12 codes, 24 antecedent and 9
  // consequent reals.
  const std::int64_t codes = checked_count({nrules, rule_code_columns()});
  const std::int64_t antecedents = checked_count({kAntecedentWidth, nin, nrules});
  const std::int64_t consequents = checked_count({consequent_width, nout, nrules});
  const std::int64_t ranges = checked_count({2, nout});
  // Stops at the first failure; arrays already taken stay held until release() or the destructor.
  if (!rule_codes.take(codes) || !rule_weights.take(nrules) ||
      !antecedent_params.take(antecedents) || !consequent_params.take(consequents) ||
      !output_ranges.take(ranges))
    return false;
  fill(antecedent_params.span(), 0.0);
  fill(consequent_params.span(), 0.0);
  fill(output_ranges.span(), 0.0);
  return true;
}

void EncodedFls::release() {
  rule_codes.release();
  rule_weights.release();
  antecedent_params.release();
  consequent_params.release();
  output_ranges.release();
}

}  // namespace ovrin::fls
