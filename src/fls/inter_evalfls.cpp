// Placeholder until the interface function is built.
#include "gateway/not_available.h"
#include "ovrin.h"

extern "C" int inter_evalfls(const char *fname) {
  return ovrin::gateway::refuse_not_available(fname);
}
