// The exported by-address entry points of the complements and norms.
#include "foundation/error_sink.h"
#include "operators/complement.h"
#include "operators/norms.h"
#include "ovrin.h"

namespace {
// By the time a false arrives here the message has already gone to the sink, so the caller gets
// only 0 or 1.
int flag(bool ok) { return ok ? 0 : 1; }
}  // namespace

extern "C" {

// The sizes and np are dereferenced before any check, so they must be valid even for "one". The
// trailing length argument is ignored.
void complement_(const char *name, const double *x, const int *m, const int *n,
                 const double *p, const int *np, double *y, int *ierr, size_t) {
  *ierr = flag(ovrin::operators::complement_by_name(name, x, *m, *n, p, *np, y,
                                                    ovrin::host_error_sink()));
}

// There is no np here: for codes 1 and 2, p must point to one readable value.
void complement2_(const int *code, const double *x, const int *m, const int *n,
                  const double *p, double *y, int *ierr) {
  *ierr = flag(ovrin::operators::complement_by_code(*code, x, *m, *n, p, y,
                                                    ovrin::host_error_sink()));
}

void ctnorm_(const char *name, const double *x, const int *m, const int *n, const double *p,
             const int *np, double *y, int *ierr, size_t) {
  *ierr = flag(
      ovrin::operators::tnorm_by_name(name, x, *m, *n, p, *np, y, ovrin::host_error_sink()));
}

// Codes 0 and 1 read p[0] with no count from the caller to check; for codes 2 to 5 p is not read.
void ctnorm2_(const int *code, const double *x, const int *m, const int *n, const double *p,
              double *y, int *ierr) {
  *ierr = flag(
      ovrin::operators::tnorm_by_code(*code, x, *m, *n, p, y, ovrin::host_error_sink()));
}

// An *ierr of 1 does not mean y is unchanged, since a zero denominator can stop the fold after
// some rows were written.
void csnorm_(const char *name, const double *x, const int *m, const int *n, const double *p,
             const int *np, double *y, int *ierr, size_t) {
  *ierr = flag(
      ovrin::operators::snorm_by_name(name, x, *m, *n, p, *np, y, ovrin::host_error_sink()));
}

// A code outside 0..5, such as 6, sets *ierr to 1 before y is written.
void csnorm2_(const int *code, const double *x, const int *m, const int *n, const double *p,
              double *y, int *ierr) {
  *ierr = flag(
      ovrin::operators::snorm_by_code(*code, x, *m, *n, p, y, ovrin::host_error_sink()));
}

}  // extern "C"
