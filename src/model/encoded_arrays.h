// The seven arrays of flsencode as host reals, both ways: their shapes for
// an encoded system, and the one decoder that turns them back into an
// encoded system (fls/encoded_fls.h describes the layout).
#ifndef OVRIN_MODEL_ENCODED_ARRAYS_H
#define OVRIN_MODEL_ENCODED_ARRAYS_H

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "fls/encoded_fls.h"

namespace ovrin::model {

// The seven results of flsencode, each read column-major.
struct EncodedResults {
  std::span<const double> fls_codes;          // 7
  std::span<const double> fls_params;         // 3
  std::span<const double> rule_weights;       // nrules
  std::span<const double> rule_codes;         // nrules x (nin + nout + 1)
  std::span<const double> output_ranges;      // nout x 2
  std::span<const double> antecedent_params;  // 4 x (nin nrules)
  std::span<const double> consequent_params;  // P x (nout nrules)
};

struct EncodedCounts {
  std::int64_t nin = 0;
  std::int64_t nout = 0;
  std::int64_t nrules = 0;
};

// The counts of results shaped as flsencode shapes them: nrules the rows of
// rule_weights, nout the rows of output_ranges, nin what is left of
// rule_codes' columns.
inline EncodedCounts encoded_counts(std::int64_t weight_rows, std::int64_t range_rows,
                                    std::int64_t rule_code_columns) {
  return {rule_code_columns - range_rows - 1, range_rows, weight_rows};
}

struct ArrayShape {
  std::int64_t rows = 0;
  std::int64_t cols = 0;
};

// The shapes of the seven results of `e`, in order.
std::array<ArrayShape, 7> result_shapes(const fls::EncodedFls &e);

// The names of the seven results, in order.
inline constexpr std::array<const char *, 7> kResultNames{
    "fls_codes",     "fls_params",        "rule_weights",     "rule_codes",
    "output_ranges", "antecedent_params", "consequent_params"};

// Result `j` (0 to 6) of `e` as reals, into `to` (rows x cols of its shape).
void write_result(const fls::EncodedFls &e, int j, std::span<double> to);

// Why results are refused, before any array is read.
inline constexpr const char *kCountsOutOfRange =
    "the encoded arrays give no system: counts out of range";
inline constexpr const char *kNoCodes =
    "the encoded arrays give no system: fls_codes needs 7 values and fls_params 3";

// Decodes results of the given counts into `out` (fresh). The counts must be
// at least 0 (nrules at least 1) and fit 32 bits, every result must have the
// size they give, and the system type must be 0 or 1; the two integer
// arrays are truncated as flsencode's reals of integer value allow. Returns
// nullopt on success, otherwise what is wrong (and "No more memory!" when a
// buffer cannot be taken).
std::optional<std::string> decode_results(const EncodedResults &results, EncodedCounts counts,
                                          fls::EncodedFls &out);

}  // namespace ovrin::model

#endif
