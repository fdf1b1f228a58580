// The options the OVRIN_FLS dialog appends to the fuzzy-system block's
// parameter vectors, after the system's own layout (blocks/block_parameters.h):
//   integer tail: [on_failure (0 stop the simulation, 1 hold a value),
//                  n, resolution_1 .. resolution_n] (n = 1 or nout)
//   real tail:    [the value held]
// A block without the tail (a diagram saved before the options existed)
// runs the library's block routine as it is.
#ifndef OVRIN_SCILAB_FLS_BLOCK_OPTIONS_H
#define OVRIN_SCILAB_FLS_BLOCK_OPTIONS_H

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fls/engine.h"

namespace ovrin::bridge {

struct FlsBlockOptions {
  bool hold = false;
  double held = 0.0;
  std::vector<std::int32_t> resolution;  // one per output
};

// The options of a block whose system has been read from ipar and rpar, or
// nullopt when the vectors hold no (or no whole) tail.
std::optional<FlsBlockOptions> read_fls_block_options(std::span<const std::int32_t> ipar,
                                                      std::span<const double> rpar,
                                                      const fls::EncodedSystem &system);

// Evaluates the block's one input sample u at the options' resolutions into
// y. False when the evaluation failed; its message is then in the bridge's
// block messages.
bool evaluate_fls_block_with(const fls::EncodedSystem &system, const FlsBlockOptions &options,
                             const double *u, double *y);

}  // namespace ovrin::bridge

#endif
