// The host function flsencode(description): the seven encoded arrays.
#include <cstring>

#include "gateway/host_interface.h"
#include "ovrin.h"

// Checks the argument and result counts before mode 0 of flsencode reads the description.
extern "C" int inter_flsencode(const char *fname) {
  const int arguments = 1;
  const int results = 7;
  const std::size_t length = std::strlen(fname);
  // Minimum and maximum share one address, so only an exact count passes.
  if (!checkrhs_(fname, &arguments, &arguments, length)) return 0;
  if (!checklhs_(fname, &results, &results, length)) return 0;
  flsencode(0);
  return 0;
}
