// Refusal of a host function whose interface is not built.
#ifndef OVRIN_GATEWAY_NOT_AVAILABLE_H
#define OVRIN_GATEWAY_NOT_AVAILABLE_H

#include "gateway/host_interface.h"

namespace ovrin::gateway {
inline int refuse_not_available(const char *fname) {
  Scierror(999, "%s: function not available.", fname);
  return 0;
}
}  // namespace ovrin::gateway

#endif
