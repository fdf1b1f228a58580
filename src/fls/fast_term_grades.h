// A rule term's grades on a column of sample rows for the fast evaluator,
// with the bits of the membership routine: gaussmf through the vector
// Gaussian of the per-sample engine (the same bits in about half the time),
// gbellmf with exponent 2 through the exact squares of bell_grades.h, every
// other shape and exponent, and the failing widths, through the routine.
#ifndef OVRIN_FLS_FAST_TERM_GRADES_H
#define OVRIN_FLS_FAST_TERM_GRADES_H

#include <cstdint>

#include "foundation/error_sink.h"

namespace ovrin::fls::fast {

// y(k) = the grade of x(k) under membership type `code` with parameters p,
// k in [0, n). `baseline` keeps to the vector code of any x86-64. False
// after raising the routine's message.
bool grade_term(int code, const double *x, std::int64_t n, const double *p, bool baseline,
                double *y, ErrorSink &sink);

}  // namespace ovrin::fls::fast

#endif
