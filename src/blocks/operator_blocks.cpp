// The membership, complement, t-norm and s-norm blocks. Each reads its type
// or class code from ipar(1), takes rpar as the operator's parameters and
// applies the operator to its input vector u of nu elements. A failing
// operator raises its own message; the block ignores the failure (flag is
// never written) and y holds whatever the operator left in it.
//
// Negative nu is treated as 0, as every count of 0 or less in the library.
#include <cstdint>

#include "foundation/error_sink.h"
#include "membership/membership_types.h"
#include "membership/mf_dispatch.h"
#include "operators/class_by_code.h"
#include "operators/complement.h"
#include "operators/norms.h"
#include "operators/operator_classes.h"
#include "ovrin.h"

namespace {

std::int64_t length(const int *n) { return *n > 0 ? *n : 0; }

}  // namespace

extern "C" {

// Membership block, on flag 1: y(k) is the grade of u(k) under membership
// type ipar(1). The block checks that rpar holds at least the parameters the
// type reads on a column of points (linear reads two) and otherwise raises
// the type's parameter-count message without reading rpar; an unknown code
// raises "Unknow Member Function Type.".
void smfeval_(int *flag, int *, double *, double *, double *, int *, double *, int *, double *,
              int *, double *rpar, int *nrpar, int *ipar, int *, double *u, int *nu, double *y,
              int *) {
  if (*flag != 1) return;
  ovrin::ErrorSink &sink = ovrin::host_error_sink();
  const int code = ipar[0];
  if (const auto type = ovrin::membership::mf_type_by_code(code)) {
    if (*nrpar < ovrin::membership::parameter_count(*type, 1)) {
      sink.direct(ovrin::membership::parameter_count_message(*type));
      return;
    }
  }
  ovrin::membership::evaluate_by_code(code, u, length(nu), 1, rpar, y, sink);
}

// Complement block, on every call whatever the flag: y(k) is the complement
// of u(k) under class ipar(1) (0 "one", 1 "yager", 2 "sugeno"), with nrpar as
// the parameter count. Another code sets y(1) to 0 and raises nothing.
void scomplement_(int *, int *, double *, double *, double *, int *, double *, int *, double *,
                  int *, double *rpar, int *nrpar, int *ipar, int *, double *u, int *nu, double *y,
                  int *) {
  const auto *entry = ovrin::operators::entry_for_code(ipar[0], ovrin::operators::kComplementNames);
  if (entry == nullptr) {
    y[0] = 0.0;
    return;
  }
  ovrin::operators::complement_by_name(entry->name.data(), u, length(nu), 1, rpar, *nrpar, y,
                                       ovrin::host_error_sink());
}

// T-norm block, on flag 1: y(1) is the t-norm of u(1), ..., u(nu) under
// class ipar(1) (0 "dubois", 1 "yager", 2 "dprod", 3 "eprod", 4 "aprod",
// 5 "min"), with nrpar as the parameter count; another code sets y(1) to 0.
// With no input the parameter is still checked, and y(1) becomes 1, the
// neutral element of every t-norm (the fold of no grade at all).
void stnorm_(int *flag, int *, double *, double *, double *, int *, double *, int *, double *,
             int *, double *rpar, int *nrpar, int *ipar, int *, double *u, int *nu, double *y,
             int *) {
  if (*flag != 1) return;
  const auto *entry = ovrin::operators::entry_for_code(ipar[0], ovrin::operators::kTNormNames);
  if (entry == nullptr) {
    y[0] = 0.0;
    return;
  }
  ovrin::operators::tnorm_by_name(entry->name.data(), u, 1, length(nu), rpar, *nrpar, y,
                                  ovrin::host_error_sink());
}

// S-norm block: as the t-norm block with the classes 0 "dubois", 1 "yager",
// 2 "dsum", 3 "esum", 4 "asum", 5 "max"; with no input y(1) becomes 0, the
// neutral element of every s-norm.
void ssnorm_(int *flag, int *, double *, double *, double *, int *, double *, int *, double *,
             int *, double *rpar, int *nrpar, int *ipar, int *, double *u, int *nu, double *y,
             int *) {
  if (*flag != 1) return;
  const auto *entry = ovrin::operators::entry_for_code(ipar[0], ovrin::operators::kSNormNames);
  if (entry == nullptr) {
    y[0] = 0.0;
    return;
  }
  ovrin::operators::snorm_by_name(entry->name.data(), u, 1, length(nu), rpar, *nrpar, y,
                                  ovrin::host_error_sink());
}
}
