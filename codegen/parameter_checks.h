// The parameter checks evalfls makes when a rule uses a membership
// function, a norm or a complement. The parameters of a generated system
// are constants, so each check is decided once, while generating: a failing
// one becomes a fixed return code at its place in the evaluation order.
// The tests hold these decisions to evalfls's messages.
#ifndef OVRIN_CODEGEN_PARAMETER_CHECKS_H
#define OVRIN_CODEGEN_PARAMETER_CHECKS_H

#include "failure_codes.h"

namespace ovrin::codegen {

// type: membership type code 1..13; p: its slot.
FailureCode shape_parameter_failure(int type, const double *p);
FailureCode complement_parameter_failure(int complement_class, double parameter);
FailureCode tnorm_parameter_failure(int tnorm_class, double parameter);
FailureCode snorm_parameter_failure(int snorm_class, double parameter);

}  // namespace ovrin::codegen

#endif
