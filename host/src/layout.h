// The host's value formats: how a Value is laid out as 32-bit header words
// and 8-byte reals, and read back. Works on any base address, so every host
// (the embedded one, the Scilab bridge) lays values out the same way.
#ifndef OVRIN_HOST_LAYOUT_H
#define OVRIN_HOST_LAYOUT_H

#include <cstdint>

#include "ovrin/host.h"

namespace ovrin::host::detail {

// Words a value occupies, or -1 when it could never fit.
std::int64_t words_needed(const Value &v);
// Lays `v` out at `at`, which has words_needed(v) free 8-byte words.
void lay_out(const Value &v, double *at);
// Reads a value back from its header.
Value read_back(const int *header);

}  // namespace ovrin::host::detail

#endif
