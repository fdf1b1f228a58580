// The vector Gaussian grades for processors with AVX2, four doubles per
// vector. No multiply and add is fused (the build's -ffp-contract=off):
// each rounds on its own, as the error bounds assume.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fls/engine_per_sample_exp_table.h"

// Only the grades below are compiled for AVX2, not the headers above.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif
#if !defined(__clang__)
// Instructions scheduled before allocation, so that the vectors' long chains
// of dependent operations interleave instead of one waiting on the next.
#pragma GCC optimize("schedule-insns")
#endif
#define OVRIN_GRADES_SET avx2
#define OVRIN_GRADES_LANES 4
#include "fls/engine_per_sample_grades_impl.h"
#if defined(__clang__)
#pragma clang attribute pop
#endif
