/*
 * Walks the text one decoded character at a time, copying printable characters and escaping the
 * rest, so text without control characters or malformed bytes comes back unchanged.
 */
#include "formats/printable_text.h"

#include <cstdio>

#include "formats/utf8.h"

namespace ovrin::formats {

std::string printable_text(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = utf8_char_at(text, at);
    const bool control = c.code < 0x20 || (c.code >= 0x7F && c.code <= 0x9F);
    // A length of 0 marks a malformed byte; counting it as one keeps the loop advancing.
    if (c.length == 0 || control) {
      // One byte at a time: a C1 character's two bytes both show.
      const std::size_t bytes = c.length == 0 ? 1 : c.length;
      for (std::size_t k = 0; k < bytes; ++k) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[at + k]));
        s += hex;
      }
      at += bytes;
      continue;
    }
    s.append(text.substr(at, c.length));
    at += c.length;
  }
  return s;
}

}  // namespace ovrin::formats
