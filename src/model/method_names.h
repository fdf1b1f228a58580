// The names of a system's type, implication and aggregation, in the order
// they are tried (the operator classes and the defuzzification methods have
// theirs beside their code).
#ifndef OVRIN_MODEL_METHOD_NAMES_H
#define OVRIN_MODEL_METHOD_NAMES_H

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "fls/encoded_fls.h"
#include "foundation/name_match.h"

namespace ovrin::model {

inline constexpr std::array<NamedEntry<fls::SystemType>, 2> kSystemTypeNames{{
    {"m", fls::SystemType::Mamdani},
    {"ts", fls::SystemType::TakagiSugeno},
}};
inline constexpr std::array<NamedEntry<fls::Implication>, 2> kImplicationNames{{
    {"min", fls::Implication::Minimum},
    {"prod", fls::Implication::Product},
}};
inline constexpr std::array<NamedEntry<fls::Aggregation>, 3> kAggregationNames{{
    {"max", fls::Aggregation::Maximum},
    {"sum", fls::Aggregation::Sum},
    {"probor", fls::Aggregation::ProbabilisticOr},
}};

// The first name of a table that selects `value`, or nullptr.
template <class V>
const std::string_view *name_of(V value, std::span<const NamedEntry<V>> table) {
  for (const auto &entry : table)
    if (entry.value == value) return &entry.name;
  return nullptr;
}

}  // namespace ovrin::model

#endif
