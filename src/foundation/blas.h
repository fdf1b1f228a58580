// The BLAS level-1 routines the library uses, in the reference calling
// convention (every argument by address), with small typed wrappers.
//
// BLAS counts are 32-bit; the wrappers take 64-bit counts and pass a longer
// vector through in pieces of at most INT_MAX elements. The three routines
// work element by element, so the pieces give the same elements as one call
// would. A count of 0 or less makes no call.
#ifndef OVRIN_FOUNDATION_BLAS_H
#define OVRIN_FOUNDATION_BLAS_H

#include <algorithm>
#include <climits>
#include <cstdint>

extern "C" {
void dcopy_(const int *n, const double *x, const int *incx, double *y,
            const int *incy);
void daxpy_(const int *n, const double *alpha, const double *x,
            const int *incx, double *y, const int *incy);
void dscal_(const int *n, const double *alpha, double *x, const int *incx);
}

namespace ovrin::blas {

// call(piece, offset) for consecutive pieces covering [0, n).
template <class Call>
void in_pieces(std::int64_t n, Call call) {
  for (std::int64_t done = 0; done < n;) {
    const int piece = static_cast<int>(std::min<std::int64_t>(n - done, INT_MAX));
    call(piece, done);
    done += piece;
  }
}

// y := x
inline void copy(std::int64_t n, const double *x, double *y) {
  const int one = 1;
  in_pieces(n, [&](int piece, std::int64_t at) { dcopy_(&piece, x + at, &one, y + at, &one); });
}
// y := alpha x + y
inline void axpy(std::int64_t n, double alpha, const double *x, double *y) {
  const int one = 1;
  in_pieces(n, [&](int piece, std::int64_t at) {
    daxpy_(&piece, &alpha, x + at, &one, y + at, &one);
  });
}
// x := alpha x
inline void scal(std::int64_t n, double alpha, double *x) {
  const int one = 1;
  in_pieces(n, [&](int piece, std::int64_t at) { dscal_(&piece, &alpha, x + at, &one); });
}

}  // namespace ovrin::blas

#endif
