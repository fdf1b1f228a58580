// C source text for values: doubles that read back to the same bits, and
// identifiers made from the system's names.
#ifndef OVRIN_CODEGEN_C_LITERAL_H
#define OVRIN_CODEGEN_C_LITERAL_H

#include <string>
#include <string_view>

namespace ovrin::codegen {

// A C99 (and C++) expression of type double with exactly the bits of v:
// the shortest decimal form that reads back to v, HUGE_VAL for infinities,
// NAN (with its sign) for a NaN.
std::string c_double(double v);

// Letters, digits and underscores of `name`, lower-cased, other characters
// as '_'; "x" when nothing is left. Never starts with a digit.
std::string c_identifier(std::string_view name);

// `text` inside a C comment: "*/" cannot end it early.
std::string comment_text(std::string_view text);

// `text` as a C string literal, quotes included.
std::string c_string(std::string_view text);

}  // namespace ovrin::codegen

#endif
