// Fuzzy complements of every grade of an m x n column-major matrix:
// "one" 1 - x, "yager" (1 - x^w)^(1/w) with w > 0, "sugeno"
// (1 - x) / (1 + lambda x) with lambda > -1.
//
// p: the parameter in p[0] (read only for "yager" and "sugeno", after np has
// been checked to be 1). y may be the same array as x: each element is read
// only before its own result is written. Returns false after raising the one
// failure message into `sink`; y is then untouched (unknown class, bad
// parameter) or written up to the failing element in storage order.
#ifndef OVRIN_OPERATORS_COMPLEMENT_H
#define OVRIN_OPERATORS_COMPLEMENT_H

#include <cstdint>

#include "foundation/error_sink.h"

namespace ovrin::operators {

bool complement_by_name(const char *name, const double *x, std::int64_t m, std::int64_t n,
                        const double *p, std::int64_t np, double *y, ErrorSink &sink);
// By class code 0..2, with the parameter count the class needs.
bool complement_by_code(int code, const double *x, std::int64_t m, std::int64_t n,
                        const double *p, double *y, ErrorSink &sink);

}  // namespace ovrin::operators

#endif
