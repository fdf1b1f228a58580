// The complement, t-norm and s-norm classes: names in the order they are
// tried, with the class codes they stand for.
#ifndef OVRIN_OPERATORS_OPERATOR_CLASSES_H
#define OVRIN_OPERATORS_OPERATOR_CLASSES_H

#include <array>

#include "foundation/name_match.h"

namespace ovrin::operators {

// Each value equals the position of its entry in the table below, so a code picks the same class
// whether taken as a value or as an index. Keep both in step when adding one.
enum class ComplementClass : int { One = 0, Yager = 1, Sugeno = 2 };
enum class TNormClass : int { Dubois = 0, Yager = 1, Dprod = 2, Eprod = 3, Aprod = 4, Min = 5 };
enum class SNormClass : int { Dubois = 0, Yager = 1, Dsum = 2, Esum = 3, Asum = 4, Max = 5 };

inline constexpr std::array<NamedEntry<ComplementClass>, 3> kComplementNames{{
    {"one", ComplementClass::One},
    {"yager", ComplementClass::Yager},
    {"sugeno", ComplementClass::Sugeno},
}};

// The by-code functions pass name.data() on as a C string, so the names must stay null-terminated
// literals.
inline constexpr std::array<NamedEntry<TNormClass>, 6> kTNormNames{{
    {"dubois", TNormClass::Dubois},
    {"yager", TNormClass::Yager},
    {"dprod", TNormClass::Dprod},
    {"eprod", TNormClass::Eprod},
    {"aprod", TNormClass::Aprod},
    {"min", TNormClass::Min},
}};

inline constexpr std::array<NamedEntry<SNormClass>, 6> kSNormNames{{
    {"dubois", SNormClass::Dubois},
    {"yager", SNormClass::Yager},
    {"dsum", SNormClass::Dsum},
    {"esum", SNormClass::Esum},
    {"asum", SNormClass::Asum},
    {"max", SNormClass::Max},
}};

// The classes that take one parameter.
inline bool takes_parameter(ComplementClass c) { return c != ComplementClass::One; }
// Must agree with norm_parameter_accepted, which wants exactly one parameter for these classes:
// the by-code path passes np = 1 where this is true (code 1) and 0 elsewhere (code 5).
inline bool takes_parameter(TNormClass c) {
  return c == TNormClass::Dubois || c == TNormClass::Yager;
}
inline bool takes_parameter(SNormClass c) {
  return c == SNormClass::Dubois || c == SNormClass::Yager;
}

}  // namespace ovrin::operators

#endif
