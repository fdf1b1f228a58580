// Well-formed UTF-8, as XML readers and terminals take it.
#ifndef OVRIN_FORMATS_UTF8_H
#define OVRIN_FORMATS_UTF8_H

#include <cstddef>
#include <string_view>

namespace ovrin::formats {

struct Utf8Char {
  std::size_t length = 0;  // 0: the byte at `at` starts no well-formed character
  char32_t code = 0;
};

// The character starting at text[at]: no overlong form, no surrogate,
// nothing above U+10FFFF.
Utf8Char utf8_char_at(std::string_view text, std::size_t at);

}  // namespace ovrin::formats

#endif
