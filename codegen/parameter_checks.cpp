/*
 * Tests the parameters of a membership shape, complement or norm before use and returns the
 * matching failure code, or kOk. Each function switches on the type or class number; one without a
 * case gives kOk and its parameters are not read.
 */
#include "parameter_checks.h"

#include "membership/membership_types.h"
#include "operators/operator_classes.h"

namespace ovrin::codegen {

using membership::MfType;

// Each test is written as the library writes it, so that NaN passes alike.
FailureCode shape_parameter_failure(int type, const double *p) {
  switch (static_cast<MfType>(type)) {
    case MfType::Trimf:
      // The differences are not interchangeable with p[1] <= p[0]: two equal infinities subtract
      // to NaN, which passes here, while the direct comparison would fail them.
      return (p[1] - p[0] <= 0 || p[2] - p[1] <= 0) ? kTrimfParameters : kOk;
    case MfType::Trapmf:
      // Equal middle values are allowed, so [0, 1, 1, 2] passes, but [0, 0, 1, 2] fails on its
      // first difference.
      return (p[1] - p[0] <= 0 || p[3] - p[2] <= 0 || p[1] > p[2]) ? kTrapmfParameters : kOk;
    case MfType::Gaussmf:
      return p[1] == 0 ? kGaussmfParameters : kOk;
    case MfType::Gauss2mf:
      return (p[1] == 0 || p[3] == 0) ? kGauss2mfParameters : kOk;
    case MfType::Gbellmf:
      return p[1] == 0 ? kGbellmfParameters : kOk;
    default:
      return kOk;
  }
}

FailureCode complement_parameter_failure(int complement_class, double parameter) {
  switch (static_cast<operators::ComplementClass>(complement_class)) {
    case operators::ComplementClass::Yager:
      return parameter <= 0.0 ? kYagerComplementParameter : kOk;
    case operators::ComplementClass::Sugeno:
      // The bound itself is refused: -1 fails and -0.5 passes.
      return parameter <= -1.0 ? kSugenoComplementParameter : kOk;
    default:
      return kOk;
  }
}

FailureCode tnorm_parameter_failure(int tnorm_class, double parameter) {
  switch (static_cast<operators::TNormClass>(tnorm_class)) {
    case operators::TNormClass::Dubois:
      // Both ends are allowed here, unlike the Yager test below, which refuses 0.
      return (parameter < 0.0 || parameter > 1.0) ? kDuboisTNormParameter : kOk;
    case operators::TNormClass::Yager:
      return parameter <= 0.0 ? kYagerTNormParameter : kOk;
    default:
      return kOk;
  }
}

FailureCode snorm_parameter_failure(int snorm_class, double parameter) {
  switch (static_cast<operators::SNormClass>(snorm_class)) {
    case operators::SNormClass::Dubois:
      return (parameter < 0.0 || parameter > 1.0) ? kDuboisSNormParameter : kOk;
    case operators::SNormClass::Yager:
      return parameter <= 0.0 ? kYagerSNormParameter : kOk;
    default:
      return kOk;
  }
}

}  // namespace ovrin::codegen
