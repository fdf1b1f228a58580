// The twenty host function names, in host function number order (from 1).
// The membership functions take their names from the membership types.
#ifndef OVRIN_GATEWAY_HOST_FUNCTION_NAMES_H
#define OVRIN_GATEWAY_HOST_FUNCTION_NAMES_H

#include <array>
#include <string_view>

#include "membership/membership_types.h"

namespace ovrin::gateway {

inline constexpr int kFunctionCount = 20;

// s-norm stands before t-norm, and smf and zmf before pimf.
inline constexpr std::array<std::string_view, kFunctionCount> kHostFunctionNames{{
    membership::mf_type_name(membership::MfType::Trimf),
    membership::mf_type_name(membership::MfType::Trapmf),
    membership::mf_type_name(membership::MfType::Gaussmf),
    membership::mf_type_name(membership::MfType::Gauss2mf),
    membership::mf_type_name(membership::MfType::Sigmf),
    membership::mf_type_name(membership::MfType::Psigmf),
    membership::mf_type_name(membership::MfType::Dsigmf),
    membership::mf_type_name(membership::MfType::Gbellmf),
    membership::mf_type_name(membership::MfType::Smf),
    membership::mf_type_name(membership::MfType::Zmf),
    membership::mf_type_name(membership::MfType::Pimf),
    membership::mf_type_name(membership::MfType::Constant),
    membership::mf_type_name(membership::MfType::Linear),
    "mfeval",
    "complement",
    "snorm",
    "tnorm",
    "defuzzm",
    "flsencode",
    "evalfls",
}};

}  // namespace ovrin::gateway

#endif
