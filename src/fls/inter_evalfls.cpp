// The host function evalfls(samples, description [, resolution]): the
// outputs for every sample and, when asked for, the rules' firing strengths.
#include <cstring>

#include "gateway/host_interface.h"
#include "ovrin.h"

extern "C" int inter_evalfls(const char *fname) {
  const int min_arguments = 2;
  const int max_arguments = 3;
  const int min_results = 1;
  const int max_results = 2;
  const std::size_t length = std::strlen(fname);
  if (!checkrhs_(fname, &min_arguments, &max_arguments, length)) return 0;
  if (!checklhs_(fname, &min_results, &max_results, length)) return 0;
  flsencode(1);
  return 0;
}
