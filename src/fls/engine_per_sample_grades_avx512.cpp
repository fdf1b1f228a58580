// The vector Gaussian grades for processors with AVX-512, eight doubles per
// vector. No multiply and add is fused (the build's -ffp-contract=off):
// each rounds on its own, as the error bounds assume.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fls/engine_per_sample_exp_table.h"

// Only the grades below are compiled for AVX-512, not the headers above.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC target("avx512f")
#endif
#define OVRIN_GRADES_SET avx512
#define OVRIN_GRADES_LANES 8
#include "fls/engine_per_sample_grades_impl.h"
#if defined(__clang__)
#pragma clang attribute pop
#endif
