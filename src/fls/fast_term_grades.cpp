#include "fls/fast_term_grades.h"

#include "fls/bell_grades.h"
#include "fls/engine_per_sample_grades.h"
#include "membership/membership_types.h"
#include "membership/mf_dispatch.h"

namespace ovrin::fls::fast {

bool grade_term(int code, const double *x, std::int64_t n, const double *p, bool baseline,
                double *y, ErrorSink &sink) {
  // gaussmf raises its message on a zero width: left to it.
  if (code == static_cast<int>(membership::MfType::Gaussmf) && p[1] != 0) {
    if (baseline)
      gaussian_grades(VectorSet::Baseline, x, n, p[0], p[1], y);
    else
      gaussian_grades(x, n, p[0], p[1], y);
    return true;
  }
  // gbellmf's zero width likewise; its other exponents keep to pow.
  if (code == static_cast<int>(membership::MfType::Gbellmf) && p[1] != 0 && p[2] == 2) {
    square_bell_grades(x, n, p[0], p[1], p[2], y);
    return true;
  }
  return membership::evaluate_by_code(code, x, n, 1, p, y, sink);
}

}  // namespace ovrin::fls::fast
