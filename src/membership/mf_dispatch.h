// Selection of one of the thirteen membership types, by name or by code, and
// its evaluation on a matrix of points.
#ifndef OVRIN_MEMBERSHIP_MF_DISPATCH_H
#define OVRIN_MEMBERSHIP_MF_DISPATCH_H

#include <cstdint>
#include <string_view>

#include "foundation/error_sink.h"
#include "membership/membership_types.h"

namespace ovrin::membership {

// By membership type code 1..13, no parameter-count check. x is m x n column-major.
// y: m x n grades for shapes, m values for constant/linear. False after raising the message.
bool evaluate_by_code(int code, const double *x, std::int64_t m, std::int64_t n,
                      const double *p, double *y, ErrorSink &sink);

// By type name with the parameter-count check (np).
bool evaluate_by_name(const char *name, const double *x, std::int64_t m, std::int64_t n,
                      const double *p, std::int64_t np, double *y, ErrorSink &sink);

// The direct message raised when a by-name call holds the wrong number of
// parameters for `type`.
std::string_view parameter_count_message(MfType type);

// Raised for a name or code that selects no type.
inline constexpr std::string_view kUnknownMfTypeMessage = "Unknow Member Function Type.";

}  // namespace ovrin::membership

#endif
