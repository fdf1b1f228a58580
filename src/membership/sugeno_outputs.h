// The Takagi-Sugeno output functions. They read x as m samples (rows) of n
// inputs (columns) and write one value per sample into y (m values). They
// cannot fail; the sink is there for the shared routine signature.
#ifndef OVRIN_MEMBERSHIP_SUGENO_OUTPUTS_H
#define OVRIN_MEMBERSHIP_SUGENO_OUTPUTS_H

#include <cstdint>

#include "foundation/error_sink.h"

namespace ovrin::membership {

// y(k) = p(1); x and n are not read.
bool constant_output(const double *x, std::int64_t m, std::int64_t n, const double *p,
                     double *y, ErrorSink &sink);

// y(k) = p(n+1) + p(1) x(k,1) + ... + p(n) x(k,n), summed in that order, one
// input column at a time. A zero coefficient skips its column unread (so a
// NaN or infinite input there does not spread); a NaN coefficient is applied.
// A negative n writes nothing.
bool linear_output(const double *x, std::int64_t m, std::int64_t n, const double *p,
                   double *y, ErrorSink &sink);

}  // namespace ovrin::membership

#endif
