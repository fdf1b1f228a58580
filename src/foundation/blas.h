// The BLAS level-1 routines the library uses, in the reference calling
// convention (every argument by address), with small typed wrappers.
#ifndef OVRIN_FOUNDATION_BLAS_H
#define OVRIN_FOUNDATION_BLAS_H

extern "C" {
void dcopy_(const int *n, const double *x, const int *incx, double *y,
            const int *incy);
void daxpy_(const int *n, const double *alpha, const double *x,
            const int *incx, double *y, const int *incy);
void dscal_(const int *n, const double *alpha, double *x, const int *incx);
}

namespace ovrin::blas {

inline void copy(int n, const double *x, double *y) {
  const int one = 1;
  dcopy_(&n, x, &one, y, &one);
}
inline void axpy(int n, double alpha, const double *x, double *y) {
  const int one = 1;
  daxpy_(&n, &alpha, x, &one, y, &one);
}
inline void scal(int n, double alpha, double *x) {
  const int one = 1;
  dscal_(&n, &alpha, x, &one);
}

}  // namespace ovrin::blas

#endif
