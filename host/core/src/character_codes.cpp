// The host's internal character codes. Deliberately not ASCII, so that text
// read from a string header without conversion is visibly wrong.
#include "character_code_rules.h"
#include "ovrin/host_value.h"

namespace ovrin::host {

int char_to_code(unsigned char c) { return core::code_of_char(c); }

char code_to_char(int code) { return core::char_of_code(code); }

}  // namespace ovrin::host
