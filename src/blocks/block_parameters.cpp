/*
 * Packs an encoded system into one integer and one real vector, and reads such a pair back. Both
 * directions take their segment sizes from segment_lengths, so a change of layout must be made in
 * the packing order and in the reader's pointers together. Packing copies and demands exact sizes.
 * Reading copies nothing: the system it fills points into the two vectors, which must outlive it.
 * Reading also accepts longer vectors and reports failure by a code, while packing and the length
 * functions give an empty result or -1.
 */
#include "blocks/block_parameters.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/vector_helpers.h"
#include "foundation/work_buffer.h"

namespace ovrin::blocks {
namespace {

constexpr std::int64_t kHeaderLength = 4;  // loaded flag, nin, nout, nrules
constexpr std::int64_t kFlsCodesLength = 7;
constexpr std::int64_t kFlsParamsLength = 3;
constexpr std::int64_t kLargestLength = INT32_MAX;  // what a 32-bit count can say

// Each count fits 32 bits, so the sums below cannot overflow; every product
// goes through checked_count.
bool counts_fit(std::int64_t nin, std::int64_t nout, std::int64_t nrules) {
  for (std::int64_t c : {nin, nout, nrules})
    if (c < 0 || c > kLargestLength) return false;
  return true;
}

// 2147483647 passes and 2147483648 gives -1, the same mark as for a length that is already
// negative.
std::int64_t within_32_bits(std::int64_t length) {
  return length >= 0 && length <= kLargestLength ? length : -1;
}

// The element count of each segment, in the order of its vector.
struct Segments {
  std::int64_t rule_codes, output_ranges, antecedent_params, consequent_params;
};

std::optional<Segments> segment_lengths(std::int64_t nin, std::int64_t nout, std::int64_t nrules,
                                        std::int64_t width) {
  if (!counts_fit(nin, nout, nrules) || width < 0 || width > kLargestLength) return std::nullopt;
  // For 2 inputs, 1 output, 3 rules and width 3: rule codes 3 x (2 + 1 + 1) = 12, output ranges 1
  // x 2 = 2, consequent parameters 3 x 1 x 3 = 9.
  const Segments s{checked_count({nrules, nin + nout + 1}), checked_count({nout, 2}),
                   checked_count({fls::kAntecedentWidth, nin, nrules}),
                   checked_count({width, nout, nrules})};
  // Checked before any sum is formed, since a negative segment could hide inside a total that
  // looks valid.
  if (s.rule_codes < 0 || s.output_ranges < 0 || s.antecedent_params < 0 || s.consequent_params < 0)
    return std::nullopt;
  return s;
}

// In the example of 2 inputs, 1 output and 3 rules: 4 + 12 + 7 = 23.
std::int64_t integer_length(const Segments &s) {
  return within_32_bits(kHeaderLength + s.rule_codes + kFlsCodesLength);
}

// The `nrules` term is the rule weights, one for each rule; they need no segment of their own
// because the count itself is their length.
std::int64_t real_length(const Segments &s, std::int64_t nrules) {
  return within_32_bits(s.output_ranges + s.antecedent_params + s.consequent_params + nrules +
                        kFlsParamsLength);
}

bool has_size(std::span<const double> x, std::int64_t n) {
  return static_cast<std::int64_t>(x.size()) == n;
}

void append(std::vector<double> &to, std::span<const double> x) {
  to.insert(to.end(), x.begin(), x.end());
}
void append_truncated(std::vector<std::int32_t> &to, std::span<const double> x) {
  for (double v : x) to.push_back(truncate_to_int32(v));
}

// A Takagi-Sugeno consequent is evaluated on the whole sample row and
// writes one value, except a shape, which grades each of the nin inputs.
bool consequents_fit_work_cell(const fls::EncodedSystem &s) {
  // With a single input a shape also writes just one value, so every code fits.
  if (s.nin <= 1) return true;
  for (std::int64_t o = 0; o < s.nout; ++o)
    for (std::int64_t r = 0; r < s.nrules; ++r) {
      // The sign is ignored: -3 is refused like 3, while 0 and 12 pass.
      const std::int64_t code = std::llabs(s.consequent(r, o));
      if (code >= 1 && code <= 11) return false;
    }
  return true;
}

}  // namespace

// Width 0 leaves the consequent segment empty, which is harmless because the integer vector holds
// no consequent parameters. A valid length here does not mean that the real vector fits too.
std::int64_t integer_parameter_length(std::int64_t nin, std::int64_t nout, std::int64_t nrules) {
  const auto s = segment_lengths(nin, nout, nrules, 0);
  return s ? integer_length(*s) : -1;
}

std::int64_t real_parameter_length(std::int64_t nin, std::int64_t nout, std::int64_t nrules,
                                   std::int64_t width) {
  const auto s = segment_lengths(nin, nout, nrules, width);
  return s ? real_length(*s, nrules) : -1;
}

std::optional<BlockParameters> pack_block_parameters(const EncodedResults &results,
                                                     std::int64_t nin, std::int64_t nout,
                                                     std::int64_t nrules) {
  // Must come first: the next statement indexes these codes to find the system type, which sets
  // the consequent width.
  if (!has_size(results.fls_codes, kFlsCodesLength)) return std::nullopt;
  const std::int64_t width =
      consequent_width(truncate_to_int32(results.fls_codes[fls::kSystemType]), nin);
  const auto s = segment_lengths(nin, nout, nrules, width);
  if (!s) return std::nullopt;
  const std::int64_t ilength = integer_length(*s);
  const std::int64_t rlength = real_length(*s, nrules);
  // Segments that fit one by one can still add up to more than 32 bits can count.
  if (ilength < 0 || rlength < 0) return std::nullopt;
  // The vectors carry no segment marks, so one segment of the wrong size would shift all those
  // after it. Exact sizes are therefore required before anything is appended.
  if (!has_size(results.fls_params, kFlsParamsLength) || !has_size(results.rule_weights, nrules) ||
      !has_size(results.rule_codes, s->rule_codes) ||
      !has_size(results.output_ranges, s->output_ranges) ||
      !has_size(results.antecedent_params, s->antecedent_params) ||
      !has_size(results.consequent_params, s->consequent_params))
    return std::nullopt;

  BlockParameters packed;
  // The leading 1 is the loaded flag that read_block_system asks for. The casts lose nothing,
  // because segment_lengths has already bounded the three counts.
  packed.ipar = {1, static_cast<std::int32_t>(nin), static_cast<std::int32_t>(nout),
                 static_cast<std::int32_t>(nrules)};
  packed.ipar.reserve(static_cast<std::size_t>(ilength));
  append_truncated(packed.ipar, results.rule_codes);
  append_truncated(packed.ipar, results.fls_codes);

  packed.rpar.reserve(static_cast<std::size_t>(rlength));
  // read_block_system finds each of these segments by adding the lengths before it, so this order
  // is part of the format.
  append(packed.rpar, results.output_ranges);
  append(packed.rpar, results.antecedent_params);
  append(packed.rpar, results.consequent_params);
  append(packed.rpar, results.rule_weights);
  append(packed.rpar, results.fls_params);
  return packed;
}

// Returns 0 and fills `system`, or returns a code and leaves `system` untouched. `inputs` must
// equal the packed count, while `outputs` may be larger. The checks run in the order the data
// becomes readable: the header, the counts, the integer vector, the type, and then the real
// vector, whose length depends on the type.
int read_block_system(std::span<const std::int32_t> ipar, std::span<const double> rpar,
                      std::int64_t inputs, std::int64_t outputs, fls::EncodedSystem &system) {
  constexpr int kNotLoaded = 2000, kNothingToEvaluate = 2001, kWrongInputCount = 2002,
                kUnknownType = 10, kMisplacedFunction = 132;

  // An empty or zeroed vector ends here; the next line makes sure that the counts can be read.
  if (ipar.empty() || ipar[0] != 1) return kNotLoaded;
  if (static_cast<std::int64_t>(ipar.size()) < kHeaderLength) return kNotLoaded;
  const std::int64_t nin = ipar[1], nout = ipar[2], nrules = ipar[3];
  if (nin < 1 || nout < 1 || nrules < 1) return kNothingToEvaluate;
  if (inputs != nin) return kWrongInputCount;

  // The type that decides the width lies behind the rule codes, so the integer vector is measured
  // first with width 0.
  const auto codes_only = segment_lengths(nin, nout, nrules, 0);
  if (!codes_only) return kNotLoaded;
  const std::int64_t ilength = integer_length(*codes_only);
  if (ilength < 0 || static_cast<std::int64_t>(ipar.size()) < ilength) return kNotLoaded;
  const std::int32_t *rule_codes = ipar.data() + kHeaderLength;
  // With 2 inputs, 1 output and 3 rules, these codes start at index 4 + 12 = 16 and end at 22.
  const std::int32_t *fls_codes = rule_codes + codes_only->rule_codes;
  const std::int32_t type = fls_codes[fls::kSystemType];
  // Must precede consequent_width, which takes the type as given.
  if (!fls::is_named_system_type(type)) return kUnknownType;

  const std::int64_t width = consequent_width(type, nin);
  const auto s = segment_lengths(nin, nout, nrules, width);
  if (!s) return kNotLoaded;
  const std::int64_t rlength = real_length(*s, nrules);
  // Only a shorter vector is refused; extra elements at the end are ignored.
  if (rlength < 0 || static_cast<std::int64_t>(rpar.size()) < rlength) return kNotLoaded;
  if (outputs < nout) return kNotLoaded;

  fls::EncodedSystem read;
  read.fls_codes = fls_codes;
  read.rule_codes = rule_codes;
  // Each pointer starts where the previous segment ends, in the order pack_block_parameters
  // appends them.
  read.output_ranges = rpar.data();
  read.antecedent_params = read.output_ranges + s->output_ranges;
  read.consequent_params = read.antecedent_params + s->antecedent_params;
  read.rule_weights = read.consequent_params + s->consequent_params;
  read.fls_params = read.rule_weights + nrules;
  read.consequent_width = width;
  read.nin = nin;
  read.nout = nout;
  read.nrules = nrules;
  // Needs the pointers set above, so it runs on the local copy; `system` is assigned only once
  // this has passed too.
  if (fls::runs_as_takagi_sugeno(type) && !consequents_fit_work_cell(read)) return kMisplacedFunction;
  system = read;
  return 0;
}

}  // namespace ovrin::blocks
