// The defuzzification methods and their codes. Codes 5 and 6 are the
// Takagi-Sugeno methods, which the inference engine carries out itself.
#ifndef OVRIN_DEFUZZ_DEFUZZ_METHODS_H
#define OVRIN_DEFUZZ_DEFUZZ_METHODS_H

#include <array>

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

// The methods a sampled set is defuzzified with, in the order names are tried.
inline constexpr std::array<NamedEntry<Method>, 5> kMamdaniMethodNames{{
    {"centroide", Method::Centroid},
    {"bisector", Method::Bisector},
    {"mom", Method::MeanOfMaximum},
    {"som", Method::SmallestOfMaximum},
    {"lom", Method::LargestOfMaximum},
}};

// Every method name a system description may give.
inline constexpr std::array<NamedEntry<Method>, 7> kSystemMethodNames{{
    {"centroide", Method::Centroid},
    {"bisector", Method::Bisector},
    {"mom", Method::MeanOfMaximum},
    {"som", Method::SmallestOfMaximum},
    {"lom", Method::LargestOfMaximum},
    {"waver", Method::WeightedAverage},
    {"wsum", Method::WeightedSum},
}};

inline bool is_mamdani_method(Method m) { return static_cast<int>(m) <= 4; }

}  // namespace ovrin::defuzz

#endif
