/*
 * Computes the Gaussian grade exp(-(x - c)^2 / b^2) of many points with the widest vectors the
 * processor supports. The gaussian_grades without a set asks available on each call and passes its
 * choice to the other, which squares b once and hands that instruction set's grades the points
 * along with library_grade, a scalar grade through std::exp.
 */
#include "fls/engine_per_sample_gauss.h"

#include <cmath>

#define OVRIN_GAUSS_SET baseline
#define OVRIN_GAUSS_LANES 2
#include "fls/engine_per_sample_gauss_impl.h"
#undef OVRIN_GAUSS_LANES
#undef OVRIN_GAUSS_SET

namespace ovrin::fls {

namespace avx2 {
void grades(const double *x, std::int64_t n, double c, double b2, double *y,
            double (*library)(double, double, double));
}  // namespace avx2
namespace avx512 {
void grades(const double *x, std::int64_t n, double c, double b2, double *y,
            double (*library)(double, double, double));
}  // namespace avx512

namespace {

// gaussmf's grade of one point, b2 = b * b.
double library_grade(double x, double c, double b2) {
  // With x = 3, c = 1 and b2 = 4, d is 2 and the grade is exp(-4 / 4), about 0.368.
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

void gaussian_grades(VectorSet set, const double *x, std::int64_t n, double c, double b,
                     double *y) {
  const double b2 = b * b;  // as gaussmf: once per call
  switch (set) {
    case VectorSet::Avx512: return avx512::grades(x, n, c, b2, y, library_grade);
    case VectorSet::Avx2: return avx2::grades(x, n, c, b2, y, library_grade);
    case VectorSet::Baseline: return baseline::grades(x, n, c, b2, y, library_grade);
  }
}

void gaussian_grades(const double *x, std::int64_t n, double c, double b, double *y) {
  // Widest first: a processor with AVX-512 has AVX2 as well, so testing AVX2 earlier would settle
  // for the narrower vectors.
  const VectorSet set = available(VectorSet::Avx512) ? VectorSet::Avx512
                        : available(VectorSet::Avx2) ? VectorSet::Avx2
                                                     : VectorSet::Baseline;
  gaussian_grades(set, x, n, c, b, y);
}

}  // namespace ovrin::fls
