// The host's character codes as inline rules, for the loops that convert
// every character of a description (laying strings out, finding fields,
// reading names); char_to_code and code_to_char are these same rules.
#ifndef OVRIN_HOST_CORE_CHARACTER_CODE_RULES_H
#define OVRIN_HOST_CORE_CHARACTER_CODE_RULES_H

#include <array>
#include <cstddef>

namespace ovrin::host::core {

inline constexpr int code_of_char(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return 10 + (c - 'a');
  if (c >= 'A' && c <= 'Z') return -(10 + (c - 'A'));
  return 100 + c;
}

// The code of every byte, so that laying a string out is a lookup per
// character instead of a chain of range tests.
inline constexpr std::array<int, 256> kCodeOfByte = [] {
  std::array<int, 256> codes{};
  for (int c = 0; c < 256; ++c)
    codes[static_cast<std::size_t>(c)] = code_of_char(static_cast<unsigned char>(c));
  return codes;
}();

inline constexpr char char_of_code(int code) {
  if (code >= 0 && code <= 9) return static_cast<char>('0' + code);
  if (code >= 10 && code <= 35) return static_cast<char>('a' + (code - 10));
  if (code <= -10 && code >= -35) return static_cast<char>('A' + (-code - 10));
  if (code >= 100 && code <= 355) return static_cast<char>(code - 100);
  return '?';
}

}  // namespace ovrin::host::core

#endif
