// The kernels for processors with AVX2 (four doubles per register). FMA is
// not enabled: every multiply and add rounds on its own.
#include <cstdint>
#include <cstring>

#include "fls/fast_kernels.h"

// Only the kernels below are compiled for AVX2, not the headers above.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif
#define OVRIN_FAST_KERNEL_SET avx2
#include "fls/fast_kernels_impl.h"
#if defined(__clang__)
#pragma clang attribute pop
#endif
