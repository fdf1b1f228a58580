// The defuzzification methods and their codes. Codes 5 and 6 are the
// Takagi-Sugeno methods, which the inference engine carries out itself.
#ifndef OVRIN_DEFUZZ_DEFUZZ_METHODS_H
#define OVRIN_DEFUZZ_DEFUZZ_METHODS_H

#include <array>
#include <span>

#include "foundation/name_match.h"

namespace ovrin::defuzz {

enum class Method : int {
  Centroid = 0,
  Bisector = 1,
  MeanOfMaximum = 2,
  SmallestOfMaximum = 3,
  LargestOfMaximum = 4,
  WeightedAverage = 5,
  WeightedSum = 6,
};

// Every method name a system description may give, in the order names are
// tried.
inline constexpr std::array<NamedEntry<Method>, 7> kSystemMethodNames{{
    {"centroide", Method::Centroid},
    {"bisector", Method::Bisector},
    {"mom", Method::MeanOfMaximum},
    {"som", Method::SmallestOfMaximum},
    {"lom", Method::LargestOfMaximum},
    {"waver", Method::WeightedAverage},
    {"wsum", Method::WeightedSum},
}};

constexpr bool is_mamdani_method(Method m) { return static_cast<int>(m) <= 4; }

// The methods a sampled set is defuzzified with: the table's leading entries.
inline constexpr std::span<const NamedEntry<Method>> kMamdaniMethodNames{
    kSystemMethodNames.data(), 5};
static_assert(is_mamdani_method(kMamdaniMethodNames.back().value) &&
              !is_mamdani_method(kSystemMethodNames[kMamdaniMethodNames.size()].value));

}  // namespace ovrin::defuzz

#endif
