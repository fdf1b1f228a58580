// T-norms (fuzzy AND) and s-norms (fuzzy OR): fold the n columns of an
// m x n column-major matrix of grades into one grade per row.
//
// x: m x n grades, row i holding the operands of y(i); y: m grades, which
// must not overlap columns 2..n of x. p: the parameter in p[0] (read only
// for "dubois" and "yager", after np has been checked to be 1). Returns
// false after raising the one failure message into `sink`; y is then
// untouched (unknown class, bad parameter) or partial (a zero denominator:
// the rows before it in the fold order are combined).
//
// With no operand column (n <= 0) x is not read and every row gets the
// neutral element, 1 for a t-norm and 0 for an s-norm.
#ifndef OVRIN_OPERATORS_NORMS_H
#define OVRIN_OPERATORS_NORMS_H

#include <cstdint>

#include "foundation/error_sink.h"

namespace ovrin::operators {

bool tnorm_by_name(const char *name, const double *x, std::int64_t m, std::int64_t n,
                   const double *p, std::int64_t np, double *y, ErrorSink &sink);
// By class code 0..5, with the parameter count the class needs.
bool tnorm_by_code(int code, const double *x, std::int64_t m, std::int64_t n,
                   const double *p, double *y, ErrorSink &sink);

bool snorm_by_name(const char *name, const double *x, std::int64_t m, std::int64_t n,
                   const double *p, std::int64_t np, double *y, ErrorSink &sink);
bool snorm_by_code(int code, const double *x, std::int64_t m, std::int64_t n,
                   const double *p, double *y, ErrorSink &sink);

}  // namespace ovrin::operators

#endif
