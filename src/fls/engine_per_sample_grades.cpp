/*
 * Chooses at run time which instruction set's copy of the vector grades does the work. The
 * baseline copy is compiled here, two doubles per vector, while the AVX2 and AVX-512 copies are
 * only declared. Calls that name no set take the one widest settled on; calls that name one go
 * straight to its copy.
 */
#include "fls/engine_per_sample_grades.h"

#include <cmath>

#define OVRIN_GRADES_SET baseline
#define OVRIN_GRADES_LANES 2
#include "fls/engine_per_sample_grades_impl.h"
#undef OVRIN_GRADES_LANES
#undef OVRIN_GRADES_SET

// Only declarations come in here, so no lane count is set; without an include guard, each
// inclusion declares another namespace.
#define OVRIN_GRADES_SET avx2
#include "fls/engine_per_sample_grades_set.h"
#undef OVRIN_GRADES_SET
#define OVRIN_GRADES_SET avx512
#include "fls/engine_per_sample_grades_set.h"
#undef OVRIN_GRADES_SET

namespace ovrin::fls {
namespace {

// gaussmf's grade of one point, b2 = b * b.
double library_grade(double x, double c, double b2) {
  const double d = x - c;
  return std::exp(-(d * d) / b2);
}

}  // namespace

bool available(VectorSet set) {
  switch (set) {
    case VectorSet::Baseline: return true;
    case VectorSet::Avx2: return __builtin_cpu_supports("avx2");
    case VectorSet::Avx512: return __builtin_cpu_supports("avx512f");
  }
  return false;
}

// The caller must pass a set for which available returns true, as it is not checked here.
void gaussian_grades(VectorSet set, const double *x, std::int64_t n, double c, double b,
                     double *y) {
  const double b2 = b * b;  // as gaussmf: once per call
  switch (set) {
    case VectorSet::Avx512: return avx512::grades(x, n, c, b2, y, library_grade);
    case VectorSet::Avx2: return avx2::grades(x, n, c, b2, y, library_grade);
    case VectorSet::Baseline: return baseline::grades(x, n, c, b2, y, library_grade);
  }
}

// Nothing is clamped: rising from base 2 with width 4, x = 3 gives 0.25 but x = 7 gives 1.25.
void side_grades(VectorSet set, const double *x, std::int64_t n, double base, double width,
                 bool rising, double *y) {
  switch (set) {
    case VectorSet::Avx512: return avx512::side_grades(x, n, base, width, rising, y);
    case VectorSet::Avx2: return avx2::side_grades(x, n, base, width, rising, y);
    case VectorSet::Baseline: return baseline::side_grades(x, n, base, width, rising, y);
  }
}

namespace {

// Asked of the processor once, as the kernels' own choice is.
VectorSet widest() {
  // A local static is initialised once even if several threads arrive together.
  static const VectorSet set = available(VectorSet::Avx512) ? VectorSet::Avx512
                               : available(VectorSet::Avx2) ? VectorSet::Avx2
                                                            : VectorSet::Baseline;
  return set;
}

}  // namespace

void gaussian_grades(const double *x, std::int64_t n, double c, double b, double *y) {
  gaussian_grades(widest(), x, n, c, b, y);
}

void side_grades(const double *x, std::int64_t n, double base, double width, bool rising,
                 double *y) {
  side_grades(widest(), x, n, base, width, rising, y);
}

}  // namespace ovrin::fls
