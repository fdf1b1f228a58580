// Fuzzy systems stored as JSON, mapped one to one onto the host typed list
// that the library reads:
//
//   the top object            typed list "fls", fields in file order
//   objects in "input"/"output" arrays   typed lists "var"
//   objects in an "mf" array  typed lists "mf"
//   any other object          a typed list named after its field
//   a string                  a 1 x 1 string
//   an array of strings       a 1 x n string matrix
//   a number                  a 1 x 1 real
//   an array of numbers       a 1 x n row
//   an array of arrays of numbers   a matrix, one inner array per row
//   an empty array            the empty matrix; under "input", "output" and
//                             "mf", whose values are lists, the empty list
//   an array of objects       a list
//
// Fields are carried as they are, unknown ones included; nothing is checked
// against what the library expects (a missing field stays missing, and the
// library reports it). Booleans, null, mixed arrays, rows of different
// lengths, duplicate fields and numbers out of the double range are refused
// with a FormatError naming the file, the line and the field, the field as
// a path such as input[1].mf[2].par (positions from 1).
//
// write_system_json is the inverse: a 1 x 1 real as a number, a 1 x n row as
// an array, any other matrix as an array of rows, every real in the shortest
// form that reads back to the same double.
#ifndef OVRIN_FORMATS_JSON_SYSTEM_H
#define OVRIN_FORMATS_JSON_SYSTEM_H

#include <string>
#include <string_view>

#include "formats/format_error.h"
#include "ovrin/host.h"

namespace ovrin::formats {

host::Value read_system_json(const std::string &path);
host::Value parse_system_json(std::string_view text, const std::string &source_name);

// Throws FormatError (with an empty file name and line 0) for a value that
// has no JSON form: not a typed list at the top, a real that is not finite,
// a complex or other host value, a string matrix with more than one row, a
// list holding anything but typed lists.
std::string write_system_json(const host::Value &fls);

}  // namespace ovrin::formats

#endif
