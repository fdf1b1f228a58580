// Selection by name: the first candidate whose k characters begin the name.
//
// The name is compared byte by byte, case-sensitive, and never read past the
// first character that differs (a terminating NUL differs from every
// candidate character), so a longer name that begins with a candidate
// selects it, a shorter one never does, and any length that travels with the
// name is irrelevant.
#ifndef OVRIN_FOUNDATION_NAME_MATCH_H
#define OVRIN_FOUNDATION_NAME_MATCH_H

#include <optional>
#include <span>
#include <string_view>

namespace ovrin {

inline bool name_begins_with(const char *name, std::string_view candidate) {
  for (std::size_t i = 0; i < candidate.size(); ++i)
    if (name[i] != candidate[i]) return false;
  return true;
}

template <class Value>
struct NamedEntry {
  std::string_view name;
  Value value;
};

// The value of the first entry, in table order, whose name begins `name`.
template <class Value>
std::optional<Value> select_by_name(const char *name,
                                    std::span<const NamedEntry<Value>> table) {
  for (const auto &entry : table)
    if (name_begins_with(name, entry.name)) return entry.value;
  return std::nullopt;
}

// The name of `value` in a name table (its first entry), empty when the
// table has none.
template <class Table, class Value>
constexpr std::string_view name_of(const Table &table, Value value) {
  for (const auto &entry : table)
    if (entry.value == value) return entry.name;
  return {};
}

}  // namespace ovrin

#endif
