// Conversions between Scilab variables (through the classic api_scilab) and
// host values, in both directions. Only the bridge's Scilab-facing files use
// them; host values are then laid out in the bridge's stack area.
#ifndef OVRIN_SCILAB_SCILAB_VALUES_H
#define OVRIN_SCILAB_SCILAB_VALUES_H

#include <optional>
#include <string>

#include "ovrin/host_value.h"
#include "value_conversion.h"

namespace ovrin::bridge {

// The Scilab argument at `address` as a host value (see convert_argument):
// real matrices, string matrices, lists and typed lists keep their content,
// every other type becomes a value of that type word, and complex numbers,
// wherever they sit, are not read. A real matrix argument is returned as a
// view of Scilab's memory, valid during the call.
ConvertedArgument read_scilab_argument(void *ctx, int *address, std::int64_t &words_left);

// Creates output variable `position` from a real matrix, a string matrix or
// a (typed) list of them. False when Scilab refuses it.
bool create_scilab_value(void *ctx, int position, const host::Value &v);

// Creates output variable `position` as a real rows x cols matrix copied
// from `data`.
bool create_scilab_real(void *ctx, int position, int rows, int cols, const double *data);

}  // namespace ovrin::bridge

#endif
