// The memory one call of the fast evaluator may take.
//
// A Mamdani call's buffers grow with the resolution: evalfls's work area
// (3 x resolution), the sample points of every output and the grades of
// every distinct consequent set (one resolution each, padded with +0 to
// whole centroid chunks where the centroid goes by chunks), and on every
// thread a whole set and the work of one row (kResolutionsPerThread; the
// lanes' sets and tiles beside them have a fixed bound). Filling them is
// what takes the memory, so their sum is weighed before any is taken: a
// call that would not fit runs on fewer threads (the results do not depend
// on the count), or fails at once with "No more memory!" instead of
// exhausting the machine.
//
// The limit is OVRIN_EVAL_MEMORY_MB megabytes when that is set to a whole
// number from 1; otherwise half of the memory the process may use (the
// physical memory, or the control group's limit when lower).
#ifndef OVRIN_FLS_FAST_MEMORY_BUDGET_H
#define OVRIN_FLS_FAST_MEMORY_BUDGET_H

#include <cstdint>

#include "fls/engine.h"

namespace ovrin::fls::fast {

// In bytes.
std::int64_t eval_memory_limit();

// Whether buffers of `doubles` elements in all fit the limit: evalfls's own,
// checked before it takes them (a negative count does not fit).
bool fits_memory(std::int64_t doubles);

// The most threads, from 1 to `threads`, whose buffers fit the limit; 0 when
// even one thread's do not (or their count cannot be taken).
int threads_within_memory(const EncodedSystem &system, const EngineArrays &arrays, int threads);

}  // namespace ovrin::fls::fast

#endif
