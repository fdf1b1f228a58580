// The encoder and evaluator behind the host functions flsencode and evalfls.
#ifndef OVRIN_FLS_FLSENCODE_H
#define OVRIN_FLS_FLSENCODE_H

#include "foundation/error_sink.h"

namespace ovrin::fls {

// Mode 0 reads the description at argument 1 and names its seven encoded
// arrays as the call's outputs; mode 1 reads the description at argument 2
// and evaluates it on the samples at argument 1 (resolution at argument 3).
// Any other mode is an internal error. Raises at most one message through
// `sink` (or lets the host raise its own); false when the call failed, in
// which case no output has been named.
bool encode_or_evaluate(int mode, ErrorSink &sink);

}  // namespace ovrin::fls

#endif
