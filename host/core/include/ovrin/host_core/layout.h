// The host's value formats: how a Value is laid out as 32-bit header words
// and 8-byte reals, and read back. Works on any base address, so every host
// (the embedded one, the Scilab bridge) lays values out the same way.
#ifndef OVRIN_HOST_CORE_LAYOUT_H
#define OVRIN_HOST_CORE_LAYOUT_H

#include <cstdint>

#include "ovrin/host_value.h"

namespace ovrin::host::core {

// Words a rows x cols real matrix occupies, or -1 when it could never fit
// (negative or absurd dimensions).
std::int64_t real_matrix_words(std::int64_t rows, std::int64_t cols);
// Words the header of a list of `items` entries occupies (without them).
std::int64_t list_header_words(std::int64_t items);
// Words a value occupies, or -1 when it could never fit.
std::int64_t words_needed(const Value &v);
// Lays `v` out at `at`, which has words_needed(v) free 8-byte words.
void lay_out(const Value &v, double *at);
// Lays `v` out at `at` if it fits in `room` words, measuring it on the way
// instead of in a pass of its own: the words it took (words_needed(v)), or
// -1 when it does not fit, in which case it may have written anywhere in
// the room. `complex` tells whether any value met holds imaginary parts
// (all of them when it fitted).
std::int64_t lay_out_within(const Value &v, double *at, std::int64_t room, bool &complex);
// Lays a rows x cols real matrix out at `at` from its column-major
// elements; `at` has real_matrix_words(rows, cols) free words.
void lay_out_real(double *at, int rows, int cols, const double *data);
// Reads a value back from its header.
Value read_back(const int *header);

// Writes the header of a rows x cols real matrix at `at` and fills its
// elements with NaN, so that elements left unwritten show as NaN rather than
// as stale data. `at` has 2 + rows * cols free words.
void start_real_matrix(double *at, int rows, int cols);

// Navigation in laid-out values, shared by every host's operations.
// Entry `position` (from 1) of a list or typed list, or nullptr.
int *list_entry(int *header, int position);
// The entry number of a typed list's field (its position in the header's
// name row, the type name being 1), 0 when absent or named without a value,
// -1 when `header` is not a typed list.
int field_entry(int *header, const char *field);
// n host character codes as text (no terminator).
void codes_to_text(int n, const int *codes, char *text);

}  // namespace ovrin::host::core

#endif
