// UTF-8 as the files and the outputs that quote names need it: whether a
// text is well formed, and a well-formed copy of one that may not be.
#ifndef OVRIN_FORMATS_UTF8_TEXT_H
#define OVRIN_FORMATS_UTF8_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace ovrin::formats {

struct Utf8Char {
  std::size_t length = 0;  // 0: the byte at `at` starts no well-formed character
  char32_t code = 0;
};

// The character starting at text[at] (at < text.size()): no overlong form,
// no surrogate, nothing above U+10FFFF.
Utf8Char utf8_char_at(std::string_view text, std::size_t at);

// The length of the well-formed UTF-8 sequence at the start of `text`
// (shortest form, no surrogate, at most U+10FFFF), or 0 when there is none.
std::size_t utf8_sequence_length(std::string_view text);

bool is_utf8(std::string_view text);

// `text` with every byte that starts no well-formed sequence replaced by
// U+FFFD, so that an XML or JSON consumer takes it (names of FIS files
// written in a legacy 8-bit encoding, say).
std::string utf8_replaced(std::string_view text);

}  // namespace ovrin::formats

#endif
