#include "formats/message_text.h"

#include "formats/utf8_text.h"

namespace ovrin::formats {

namespace {

void append_escaped(std::string &out, unsigned char byte) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

// U+0080 to U+009F: C1 controls, which terminals act on like ESC.
bool is_c1_control(std::string_view sequence) {
  return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
         static_cast<unsigned char>(sequence[1]) < 0xA0;
}

}  // namespace

std::string printable(std::string_view text, std::size_t limit) {
  const bool cut = text.size() > limit;
  if (cut) text = text.substr(0, limit);
  std::string out;
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    const std::size_t n = utf8_sequence_length(text);
    if (n == 1 && byte >= 0x20 && byte != 0x7F) {
      out += text.front();
    } else if (n > 1 && !is_c1_control(text.substr(0, n))) {
      out.append(text.substr(0, n));
    } else {
      // A control or a stray byte: each byte of it escaped.
      for (std::size_t i = 0; i < (n == 0 ? 1 : n); ++i)
        append_escaped(out, static_cast<unsigned char>(text[i]));
      text.remove_prefix(n == 0 ? 1 : n);
      continue;
    }
    text.remove_prefix(n);
  }
  if (cut) out += "...";
  return out;
}

}  // namespace ovrin::formats
