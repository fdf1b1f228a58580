// A file format's spellings of the library's names, keyed on the library's
// values: the first spelling of a value is the one written, every spelling
// is read.
#ifndef OVRIN_FORMATS_SPELLING_H
#define OVRIN_FORMATS_SPELLING_H

#include <cctype>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/format_error.h"

namespace ovrin::formats {

template <class V>
struct Spelling {
  V ours;
  std::string_view theirs;
};

inline bool same_word(std::string_view a, std::string_view b, bool any_case) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const auto x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
    if (any_case ? std::tolower(x) != std::tolower(y) : x != y) return false;
  }
  return true;
}

template <class V>
std::optional<V> ours_of(std::span<const Spelling<V>> table, std::string_view theirs,
                         bool any_case) {
  for (const auto &s : table)
    if (same_word(s.theirs, theirs, any_case)) return s.ours;
  return std::nullopt;
}

template <class V>
std::optional<std::string_view> theirs_of(std::span<const Spelling<V>> table, V ours) {
  for (const auto &s : table)
    if (s.ours == ours) return s.theirs;
  return std::nullopt;
}

// "Minimum, AlgebraicProduct, ...": what a message offers instead.
template <class V>
std::string spellings_of(std::span<const Spelling<V>> table) {
  std::string s;
  for (const auto &e : table) s += (s.empty() ? "" : ", ") + std::string(e.theirs);
  return s;
}

// The spelling a writer writes for `value`; FormatError naming `source` and
// `field` when the format has none.
template <class V>
std::string_view written_spelling(std::span<const Spelling<V>> table, V value,
                                  std::string_view ours, std::string_view language,
                                  const std::string &source, const std::string &field) {
  const auto t = theirs_of(table, value);
  if (!t)
    throw FormatError(source, 0, field,
                      "\"" + std::string(ours) + "\" has no " + std::string(language) +
                          " counterpart");
  return *t;
}

}  // namespace ovrin::formats

#endif
