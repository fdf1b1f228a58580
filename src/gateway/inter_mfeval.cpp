// y = mfeval(x, type, p): the membership type named by argument 2.
#include "gateway/membership_gateway.h"
#include "ovrin.h"

extern "C" int inter_mfeval(const char *fname) {
  return ovrin::gateway::evaluate_membership_call(fname,
                                                  ovrin::gateway::TypeNameSource::Argument);
}
