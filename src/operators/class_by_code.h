// The name-table entry of a class code, for the by-code routines that
// forward to the by-name ones.
#ifndef OVRIN_OPERATORS_CLASS_BY_CODE_H
#define OVRIN_OPERATORS_CLASS_BY_CODE_H

#include <array>
#include <cstddef>

#include "foundation/name_match.h"

namespace ovrin::operators {

// nullptr when no class has this code.
template <class Class, std::size_t N>
const NamedEntry<Class> *entry_for_code(int code,
                                        const std::array<NamedEntry<Class>, N> &table) {
  for (const auto &entry : table)
    if (static_cast<int>(entry.value) == code) return &entry;
  return nullptr;
}

}  // namespace ovrin::operators

#endif
