// Defuzzification of a sampled fuzzy set: n points x with their grades mu
// (same order, unsorted allowed, grades used as given) into one crisp value.
//
// Methods "centroide", "bisector", "mom", "som", "lom" (codes 0..4). Returns
// false after raising the one failure message into `sink`; result is then
// not written.
#ifndef OVRIN_DEFUZZ_DEFUZZIFY_H
#define OVRIN_DEFUZZ_DEFUZZIFY_H

#include <cstdint>

#include "defuzz/defuzz_methods.h"
#include "foundation/error_sink.h"

namespace ovrin::defuzz {

bool defuzzify_by_name(const char *name, const double *x, std::int64_t n, const double *mu,
                       double &result, ErrorSink &sink);
// By method code; only the Mamdani methods 0..4 are accepted.
bool defuzzify_by_code(int code, const double *x, std::int64_t n, const double *mu,
                       double &result, ErrorSink &sink);

// One Mamdani method (Centroid .. LargestOfMaximum).
bool defuzzify(Method method, const double *x, std::int64_t n, const double *mu,
               double &result, ErrorSink &sink);

}  // namespace ovrin::defuzz

#endif
