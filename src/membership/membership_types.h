// The thirteen membership types: name, code, and the parameter count that a
// by-name call must supply. The table order is the order in which names are
// tried.
#ifndef OVRIN_MEMBERSHIP_MEMBERSHIP_TYPES_H
#define OVRIN_MEMBERSHIP_MEMBERSHIP_TYPES_H

#include <array>
#include <optional>
#include <string_view>

#include "foundation/name_match.h"

namespace ovrin::membership {

enum class MfType : int {
  Trimf = 1,
  Trapmf = 2,
  Gaussmf = 3,
  Gauss2mf = 4,
  Sigmf = 5,
  Psigmf = 6,
  Dsigmf = 7,
  Gbellmf = 8,
  Pimf = 9,
  Smf = 10,
  Zmf = 11,
  Constant = 12,
  Linear = 13,
};

inline constexpr std::array<NamedEntry<MfType>, 13> kMfTypeNames{{
    {"trimf", MfType::Trimf},
    {"trapmf", MfType::Trapmf},
    {"gaussmf", MfType::Gaussmf},
    {"gauss2mf", MfType::Gauss2mf},
    {"sigmf", MfType::Sigmf},
    {"psigmf", MfType::Psigmf},
    {"dsigmf", MfType::Dsigmf},
    {"gbellmf", MfType::Gbellmf},
    {"pimf", MfType::Pimf},
    {"smf", MfType::Smf},
    {"zmf", MfType::Zmf},
    {"constant", MfType::Constant},
    {"linear", MfType::Linear},
}};

constexpr std::string_view mf_type_name(MfType t) { return name_of(kMfTypeNames, t); }

inline std::optional<MfType> mf_type_by_name(const char *name) {
  return select_by_name<MfType>(name, kMfTypeNames);
}

inline std::optional<MfType> mf_type_by_code(int code) {
  if (code < 1 || code > 13) return std::nullopt;
  return static_cast<MfType>(code);
}

inline int code_of(MfType t) { return static_cast<int>(t); }

// Shapes (codes 1..11) grade points; the two output functions (12, 13) give
// one value per sample row.
inline bool is_shape(MfType t) { return code_of(t) <= 11; }

// Parameters the type reads, for a points matrix of `columns` columns (the
// number of inputs, for linear).
inline int parameter_count(MfType t, int columns) {
  switch (t) {
    case MfType::Trimf: return 3;
    case MfType::Trapmf: return 4;
    case MfType::Gaussmf: return 2;
    case MfType::Gauss2mf: return 4;
    case MfType::Sigmf: return 2;
    case MfType::Psigmf: return 4;
    case MfType::Dsigmf: return 4;
    case MfType::Gbellmf: return 3;
    case MfType::Pimf: return 4;
    case MfType::Smf: return 2;
    case MfType::Zmf: return 2;
    case MfType::Constant: return 1;
    case MfType::Linear: return columns + 1;
  }
  return 0;
}

}  // namespace ovrin::membership

#endif
