/*
 * Turns values and names into text that can be placed in C source: numbers, identifiers, comment
 * bodies and string literals. Each function builds its own string and keeps no state, so they can
 * be called in any order.
 */
#include "c_literal.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ovrin::codegen {

std::string c_double(double v) {
  if (std::isnan(v)) return std::signbit(v) ? "(-(double)NAN)" : "((double)NAN)";
  if (std::isinf(v)) return v < 0 ? "(-HUGE_VAL)" : "HUGE_VAL";
  char buffer[64];
  // Without a precision, to_chars picks the shortest digits that read back exactly and ignores the
  // locale, so the point is never a comma.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  // An integral form such as "5" or "-0" would be an int constant.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

std::string c_identifier(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c >= 'A' && c <= 'Z')
      out += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
      out += c;
    else
      out += '_';
  }
  if (out.empty()) return "x";
  if (out[0] >= '0' && out[0] <= '9') out.insert(out.begin(), 'x');
  return out;
}

std::string comment_text(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      out += ' ';
    } else {
      out += c;
      if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') out += ' ';
    }
  }
  return out;
}

std::string c_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
      char octal[8];
      // All three octal digits are written because an escape takes at most three, so a newline
      // before "1" gives \0121 and the 1 stays separate.
      std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
      out += octal;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace ovrin::codegen
