// Conversions between Scilab variables (through the classic api_scilab) and
// host values, in both directions. Only the bridge's Scilab-facing files use
// them; host values are then laid out in the bridge's stack area.
#ifndef OVRIN_SCILAB_SCILAB_VALUES_H
#define OVRIN_SCILAB_SCILAB_VALUES_H

#include <optional>
#include <string>

#include "ovrin/host.h"

namespace ovrin::bridge {

// The Scilab value at `address`: real matrices, string matrices, lists and
// typed lists (nested) keep their content; every other type becomes a value
// of that type word, which the library refuses where it needs a real matrix
// or a string. Complex numbers, wherever they sit, are not read: the result
// is empty and `why` says what was found.
std::optional<host::Value> read_scilab_value(void *ctx, int *address, std::string &why);

// Creates output variable `position` from a real matrix, a string matrix or
// a (typed) list of them. False when Scilab refuses it.
bool create_scilab_value(void *ctx, int position, const host::Value &v);

// Creates output variable `position` as a real rows x cols matrix copied
// from `data`.
bool create_scilab_real(void *ctx, int position, int rows, int cols, const double *data);

}  // namespace ovrin::bridge

#endif
