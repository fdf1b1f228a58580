// The names a system description gives its type, implication and
// aggregation, in the order they are tried, with the codes they stand for.
#ifndef OVRIN_FLS_SYSTEM_NAMES_H
#define OVRIN_FLS_SYSTEM_NAMES_H

#include <array>

#include "fls/encoded_fls.h"
#include "foundation/name_match.h"

namespace ovrin::fls {

inline constexpr std::array<NamedEntry<SystemType>, 2> kSystemTypeNames{{
    {"m", SystemType::Mamdani},
    {"ts", SystemType::TakagiSugeno},
}};

inline constexpr std::array<NamedEntry<Implication>, 2> kImplicationNames{{
    {"min", Implication::Minimum},
    {"prod", Implication::Product},
}};

inline constexpr std::array<NamedEntry<Aggregation>, 3> kAggregationNames{{
    {"max", Aggregation::Maximum},
    {"sum", Aggregation::Sum},
    {"probor", Aggregation::ProbabilisticOr},
}};

}  // namespace ovrin::fls

#endif
