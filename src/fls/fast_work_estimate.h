// How many threads a call of the fast evaluator should use.
//
// The count only changes the speed, never a result. Starting a thread costs
// the caller tens of microseconds, one after the other, so a call of W
// nanoseconds of work on t threads takes about W / t + t * start: best near
// t = sqrt(W / start). W is estimated from the system's shape before any
// row is evaluated: the distinct terms graded per row (the exp and pow
// shapes cost several times the piecewise ones), the norms folding them,
// and each output's sample points and rules.
#ifndef OVRIN_FLS_FAST_WORK_ESTIMATE_H
#define OVRIN_FLS_FAST_WORK_ESTIMATE_H

#include "fls/engine.h"
#include "fls/fast_firing.h"

namespace ovrin::fls::fast {

// From 1 to `setting`: the threads that make the call the fastest.
int threads_for(const EncodedSystem &system, const EngineArrays &arrays,
                const FiringPlan &firing, int setting);

}  // namespace ovrin::fls::fast

#endif
