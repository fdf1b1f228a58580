// Placeholder until the encoder is built.
#include "foundation/error_table.h"
#include "ovrin.h"

extern "C" int flsencode(int) {
  ovrin_doerror(ovrin::kInternalError);
  return 0;
}
