// Looking up the name of a system's type, implication or aggregation (the
// operator classes and the defuzzification methods have theirs beside their
// code).
#ifndef OVRIN_MODEL_METHOD_NAMES_H
#define OVRIN_MODEL_METHOD_NAMES_H

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "fls/encoded_fls.h"
#include "fls/system_names.h"
#include "foundation/name_match.h"

namespace ovrin::model {

// The tables themselves live with the codes (fls/system_names.h).
using fls::kAggregationNames;
using fls::kImplicationNames;
using fls::kSystemTypeNames;

// The first name of a table that selects `value`, or nullptr.
template <class V>
const std::string_view *name_of(V value, std::span<const NamedEntry<V>> table) {
  for (const auto &entry : table)
    if (entry.value == value) return &entry.name;
  return nullptr;
}

}  // namespace ovrin::model

#endif
