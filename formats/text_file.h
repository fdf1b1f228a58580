// The whole text of a system file; FormatError names a file that cannot be
// opened or read.
#ifndef OVRIN_FORMATS_TEXT_FILE_H
#define OVRIN_FORMATS_TEXT_FILE_H

#include <fstream>
#include <iterator>
#include <string>

#include "formats/format_error.h"

namespace ovrin::formats {

inline std::string read_text_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FormatError(path, 0, "", "cannot be opened");
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw FormatError(path, 0, "", "cannot be read");
  return text;
}

}  // namespace ovrin::formats

#endif
