// The exported by-address entry points of defuzzification.
#include "defuzz/defuzzify.h"
#include "foundation/error_sink.h"
#include "ovrin.h"

extern "C" {

// The trailing length is unnamed and unused, so the lookup gets only the pointer to the name.
void defuzzm_(const char *method, const double *x, const int *n, const double *mu,
              double *result, int *ierr, size_t) {
  const bool ok =
      ovrin::defuzz::defuzzify_by_name(method, x, *n, mu, *result, ovrin::host_error_sink());
  *ierr = ok ? 0 : 1;
}

// Codes 0 to 4 are accepted; 5, for instance, sets ierr to 1 and leaves result unwritten.
void defuzzm2_(const int *code, const double *x, const int *n, const double *mu,
               double *result, int *ierr) {
  const bool ok =
      ovrin::defuzz::defuzzify_by_code(*code, x, *n, mu, *result, ovrin::host_error_sink());
  *ierr = ok ? 0 : 1;
}

}  // extern "C"
