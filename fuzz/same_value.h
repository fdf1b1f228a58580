// Whether two host values are the same to the bit: kinds, shapes, texts and
// reals compared as bit patterns (NaN equals the same NaN, 0 is not -0).
#ifndef OVRIN_FUZZ_SAME_VALUE_H
#define OVRIN_FUZZ_SAME_VALUE_H

#include "ovrin/host.h"

namespace ovrin::fuzz {

bool same_value(const host::Value &a, const host::Value &b);

}  // namespace ovrin::fuzz

#endif
