// Small text helpers of the FLL and FCL readers.
#ifndef OVRIN_FORMATS_PLAIN_TEXT_H
#define OVRIN_FORMATS_PLAIN_TEXT_H

#include <cctype>
#include <string>
#include <string_view>

namespace ovrin::formats {

// The result is a view into the caller's text, so that text must outlive it. Blank text gives an
// empty view.
inline std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Works byte by byte and keeps the length; in the default C locale just the ASCII letters change.
inline std::string lower(std::string_view s) {
  std::string out(s);
  for (char &c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

inline std::string upper(std::string_view s) {
  std::string out(s);
  for (char &c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace ovrin::formats

#endif
