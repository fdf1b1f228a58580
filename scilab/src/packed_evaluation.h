// y = fls_eval_packed(samples, ipar, rpar [, resolution])
// evalfls on a system packed once by fls_block_parameters: the call reads
// two real columns instead of the whole typed list, so a small system's
// call costs a few microseconds. Same outputs and messages as evalfls.
#ifndef OVRIN_SCILAB_PACKED_EVALUATION_H
#define OVRIN_SCILAB_PACKED_EVALUATION_H

#include <string_view>
#include <vector>

#include "bridge_functions.h"

namespace ovrin::bridge {

BridgeOutcome evaluate_packed(std::string_view fname, const std::vector<host::Value> &args);

}  // namespace ovrin::bridge

#endif
