// The kernels for processors with AVX2 (four doubles per register). FMA is
// not enabled: every multiply and add rounds on its own.
#include <cstdint>
#include <cstring>

#include "fls/fast_kernels.h"

#pragma GCC target("avx2")
#define OVRIN_FAST_KERNEL_SET avx2
#include "fls/fast_kernels_impl.h"
