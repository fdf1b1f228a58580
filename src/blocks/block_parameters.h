// The FLS block's two parameter vectors: packing the seven encoded arrays
// into them, and reading a block's configuration back as an encoded system.
//
// Integer vector: [1 (a system is loaded), nin, nout, nrules, rule_codes
// (nrules x (nin + nout + 1), column-major), fls_codes (7)].
// Real vector: output_ranges (2 nout), antecedent_params (4 nin nrules),
// consequent_params (P nout nrules), rule_weights (nrules), fls_params (3),
// one after the other. P is 4 for a Mamdani system (type 0) and nin + 1
// otherwise.
#ifndef OVRIN_BLOCKS_BLOCK_PARAMETERS_H
#define OVRIN_BLOCKS_BLOCK_PARAMETERS_H

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fls/engine.h"
#include "model/encoded_arrays.h"

namespace ovrin::blocks {

// The seven results of flsencode (model/encoded_arrays.h).
using EncodedResults = model::EncodedResults;

struct BlockParameters {
  std::vector<std::int32_t> ipar;
  std::vector<double> rpar;
};

// The consequent width of a system type.
inline std::int64_t consequent_width(std::int32_t system_type, std::int64_t nin) {
  return system_type == 0 ? fls::kMamdaniConsequentWidth : nin + 1;
}

// Lengths the layout requires, or -1 when a count is negative or a length
// does not fit a 32-bit parameter count.
std::int64_t integer_parameter_length(std::int64_t nin, std::int64_t nout, std::int64_t nrules);
std::int64_t real_parameter_length(std::int64_t nin, std::int64_t nout, std::int64_t nrules,
                                   std::int64_t width);

// The block's vectors, or nullopt when a count is negative, a vector would
// not fit a 32-bit parameter count, or a result's size is not the one the
// counts give. The two integer arrays are converted by truncation (flsencode
// returns them as reals of integer value).
std::optional<BlockParameters> pack_block_parameters(const EncodedResults &results,
                                                     std::int64_t nin, std::int64_t nout,
                                                     std::int64_t nrules);

// Reads the configuration of an FLS block whose input vector has `inputs`
// elements and whose output vector has `outputs`. Returns 0 and points
// `system` into ipar and rpar, or the error code to raise:
//   2000  ipar(1) is not 1, or a vector is shorter than the layout requires
//         (the configuration does not hold a whole system);
//   2001  nin, nout or nrules is below 1;
//   2002  `inputs` differs from nin;
//     10  a system type other than 0 (Mamdani) and 1 (Takagi-Sugeno);
//    132  a Takagi-Sugeno consequent coded as a shape (1 to 11) in a system
//         of several inputs, whose grades would not fit the engine's
//         one-value work cell.
// Nothing is read past either vector.
int read_block_system(std::span<const std::int32_t> ipar, std::span<const double> rpar,
                      std::int64_t inputs, std::int64_t outputs, fls::EncodedSystem &system);

}  // namespace ovrin::blocks

#endif
