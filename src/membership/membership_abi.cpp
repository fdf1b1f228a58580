// The exported membership routines: every argument by address, 32-bit counts
// widened once here, the host's error channel as the sink.
#include "foundation/error_sink.h"
#include "membership/mf_dispatch.h"
#include "membership/shapes.h"
#include "membership/sugeno_outputs.h"
#include "ovrin.h"

namespace {

using ovrin::membership::MembershipRoutine;

// Shared body of the shape and output entry points: it reads the counts through their pointers,
// runs the routine on the host's sink and turns its bool into *ierr. A routine that returns false
// has already raised its error through that sink, so *ierr adds the outcome, 0 or 1, and no error
// code.
void run(MembershipRoutine routine, const double *x, const int *m, const int *n,
         const double *p, double *y, int *ierr) {
  const bool ok = routine(x, *m, *n, p, y, ovrin::host_error_sink());
  *ierr = ok ? 0 : 1;
}

}  // namespace

extern "C" {

void trimf_(OVRIN_SHAPE_ARGS) { run(ovrin::membership::trimf, x, m, n, p, y, ierr); }
void trapmf_(OVRIN_SHAPE_ARGS) { run(ovrin::membership::trapmf, x, m, n, p, y, ierr); }
void gaussmf_(OVRIN_SHAPE_ARGS) { run(ovrin::membership::gaussmf, x, m, n, p, y, ierr); }
void gauss2mf_(OVRIN_SHAPE_ARGS) { run(ovrin::membership::gauss2mf, x, m, n, p, y, ierr); }
void sigmf_(OVRIN_SHAPE_ARGS) { run(ovrin::membership::sigmf, x, m, n, p, y, ierr); }
void psigmf_(OVRIN_SHAPE_ARGS) { run(ovrin::membership::psigmf, x, m, n, p, y, ierr); }
void dsigmf_(OVRIN_SHAPE_ARGS) { run(ovrin::membership::dsigmf, x, m, n, p, y, ierr); }
void gbellmf_(OVRIN_SHAPE_ARGS) { run(ovrin::membership::gbellmf, x, m, n, p, y, ierr); }
void pimf_(OVRIN_SHAPE_ARGS) { run(ovrin::membership::pimf, x, m, n, p, y, ierr); }
void smf_(OVRIN_SHAPE_ARGS) { run(ovrin::membership::smf, x, m, n, p, y, ierr); }
void zmf_(OVRIN_SHAPE_ARGS) { run(ovrin::membership::zmf, x, m, n, p, y, ierr); }

// constant_output ignores x and n, but run still dereferences n, so n must point to a readable
// int.
void constant_(OVRIN_SHAPE_ARGS) {
  run(ovrin::membership::constant_output, x, m, n, p, y, ierr);
}
// p must hold *n + 1 values, the constant term last; run receives no count to compare with.
void linear_(OVRIN_SHAPE_ARGS) { run(ovrin::membership::linear_output, x, m, n, p, y, ierr); }

// The name's length is never read: names match by their leading characters.
void mfeval_(const char *name, const double *x, const int *m, const int *n, const double *p,
             const int *np, double *y, int *ierr, size_t) {
  // *np is compared with the type's requirement before p is read: with *n = 3, linear needs *np =
  // 4.
  const bool ok =
      ovrin::membership::evaluate_by_name(name, x, *m, *n, p, *np, y, ovrin::host_error_sink());
  *ierr = ok ? 0 : 1;
}

// No parameter count comes with a code, so p must already be long enough for the type that *code
// selects. A code outside 1 to 13 raises the unknown-type message and leaves y untouched.
void mfeval2_(const int *code, const double *x, const int *m, const int *n, const double *p,
              double *y, int *ierr) {
  const bool ok =
      ovrin::membership::evaluate_by_code(*code, x, *m, *n, p, y, ovrin::host_error_sink());
  *ierr = ok ? 0 : 1;
}

}
