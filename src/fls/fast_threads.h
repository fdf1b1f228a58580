// Threads for the fast evaluator: the setting, and a loop that hands tasks
// to a few threads.
//
// Results never depend on the thread count: every task writes its own rows
// and records its failures with their position in the serial order.
#ifndef OVRIN_FLS_FAST_THREADS_H
#define OVRIN_FLS_FAST_THREADS_H

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace ovrin::fls::fast {

// Upper bound on the threads of one call, whatever the setting says.
inline constexpr int kMaxThreads = 256;

// The environment variable OVRIN_THREADS when it holds a whole number from 1
// to kMaxThreads, otherwise the number of processors the process may run on
// (its CPU affinity mask), read once per process.
int thread_setting();

// Runs drain(context, thread) on `nthreads` threads, the calling thread as
// thread 0, and returns when every one has returned. The calling thread
// starts every other thread itself, one after the other: threads started by
// several threads at once were seen placed two to a processor, where they
// stayed for most of a call, while the system spreads threads that one
// thread starts in turn. A thread that cannot be started is simply missing;
// the thread numbers given out stay 0, 1, 2, ... whatever is missing.
void run_threads(int nthreads, void (*drain)(void *context, int thread), void *context);

// Runs work(thread, task) for every task from 0 to ntasks - 1 on up to
// nthreads threads (see run_threads). Tasks are handed out in increasing
// order to whichever thread is free, so a thread that starts late or is held
// up by other programs leaves its share to the others. `work` must not throw.
template <class Work>
void run_tasks(int nthreads, std::int64_t ntasks, Work &work) {
  struct Queue {
    Work &work;
    std::int64_t ntasks;
    std::atomic<std::int64_t> next{0};
  } queue{work, ntasks};
  auto drain = [](void *context, int thread) {
    Queue &q = *static_cast<Queue *>(context);
    for (std::int64_t task = q.next.fetch_add(1); task < q.ntasks; task = q.next.fetch_add(1))
      q.work(thread, task);
  };
  run_threads(static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(nthreads, ntasks))),
              drain, &queue);
}

}  // namespace ovrin::fls::fast

#endif
