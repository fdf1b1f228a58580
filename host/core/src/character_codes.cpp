// The host's internal character codes. Deliberately not ASCII, so that text
// read from a string header without conversion is visibly wrong.
#include "ovrin/host_value.h"

namespace ovrin::host {

int char_to_code(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return 10 + (c - 'a');
  if (c >= 'A' && c <= 'Z') return -(10 + (c - 'A'));
  return 100 + c;
}

char code_to_char(int code) {
  if (code >= 0 && code <= 9) return static_cast<char>('0' + code);
  if (code >= 10 && code <= 35) return static_cast<char>('a' + (code - 10));
  if (code <= -10 && code >= -35) return static_cast<char>('A' + (-code - 10));
  if (code >= 100 && code <= 355) return static_cast<char>(code - 100);
  return '?';
}

}  // namespace ovrin::host
