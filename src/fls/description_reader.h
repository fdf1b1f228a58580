// Reads the system description that a host function received (a typed list
// on the host stack) with the one validator (model/description_validator.h,
// which says what is checked and in which order).
#ifndef OVRIN_FLS_DESCRIPTION_READER_H
#define OVRIN_FLS_DESCRIPTION_READER_H

#include "fls/encoded_fls.h"
#include "foundation/error_sink.h"

namespace ovrin::fls {

// Reads the description whose header is `system` into `out` (fresh, with no
// arrays taken). On the first fault raises its code through `sink` and
// returns false; the arrays taken so far stay in `out` for the caller to
// free.
bool read_description(int *system, EncodedFls &out, ErrorSink &sink);

}  // namespace ovrin::fls

#endif
