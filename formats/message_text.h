// Text from a file, made safe to quote in a message shown on a terminal.
#ifndef OVRIN_FORMATS_MESSAGE_TEXT_H
#define OVRIN_FORMATS_MESSAGE_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace ovrin::formats {

// The longest quotation a message carries, in bytes of the original text.
inline constexpr std::size_t kQuotedTextLimit = 80;

// `text` as a message may show it: control characters (escape sequences,
// NUL, line breaks, C1 codes) and bytes that are no UTF-8 are written as
// \xNN; well-formed UTF-8 stays as it is. Text beyond `limit`
// bytes is cut and marked with "...", so a hostile line of
// a megabyte gives a message of one line.
std::string printable(std::string_view text, std::size_t limit = kQuotedTextLimit);

}  // namespace ovrin::formats

#endif
