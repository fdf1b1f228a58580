// Text from files and command lines made safe to show on a terminal.
#ifndef OVRIN_FORMATS_PRINTABLE_TEXT_H
#define OVRIN_FORMATS_PRINTABLE_TEXT_H

#include <string>
#include <string_view>

namespace ovrin::formats {

// Control characters (C0, DEL, C1: a terminal would act on them) and bytes
// that are not well-formed UTF-8 become \xNN; every other character is kept.
std::string printable_text(std::string_view text);

}  // namespace ovrin::formats

#endif
