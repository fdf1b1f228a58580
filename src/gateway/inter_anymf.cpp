// y = <type>(x, p) for the thirteen host functions named after a membership
// type: the name the host called is the type evaluated.
#include "gateway/membership_gateway.h"
#include "ovrin.h"

extern "C" int inter_anymf(const char *fname) {
  return ovrin::gateway::evaluate_membership_call(fname,
                                                  ovrin::gateway::TypeNameSource::FunctionName);
}
