// Threads for the fast evaluator: the setting, and a loop that hands tasks
// to a few threads.
//
// Results never depend on the thread count: every task writes its own rows
// and records its failures with their position in the serial order.
#ifndef OVRIN_FLS_FAST_THREADS_H
#define OVRIN_FLS_FAST_THREADS_H

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

namespace ovrin::fls::fast {

// Upper bound on the threads of one call, whatever the setting says.
inline constexpr int kMaxThreads = 256;

// The environment variable OVRIN_THREADS when it holds a whole number from 1
// to kMaxThreads, otherwise the number of processors the system reports.
int thread_setting();

// Runs work(thread, task) for every task from 0 to ntasks - 1 on up to
// nthreads threads; the calling thread is thread 0 and takes part. Tasks are
// handed out in increasing order to whichever thread is free, so a thread
// that starts late or is held up by other programs leaves its share to the
// others. The calling thread starts every other thread itself, one after
// the other: threads started by several threads at once were seen placed two
// to a processor, where they stayed for most of a call, while the system
// spreads threads that one thread starts in turn. A thread that cannot be
// started is simply missing. `work` must not throw.
template <class Work>
void run_tasks(int nthreads, std::int64_t ntasks, Work &work) {
  const int n = static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(nthreads, ntasks)));
  std::atomic<std::int64_t> next{0};
  auto drain = [&](int thread) {
    for (std::int64_t task = next.fetch_add(1); task < ntasks; task = next.fetch_add(1))
      work(thread, task);
  };
  std::array<std::thread, kMaxThreads> others;
  int started = 0;
  for (int thread = 1; thread < n; ++thread) {
    try {
      others[static_cast<std::size_t>(started)] = std::thread(drain, started + 1);
      ++started;
    } catch (...) {
    }
  }
  drain(0);
  for (int k = 0; k < started; ++k) others[static_cast<std::size_t>(k)].join();
}

}  // namespace ovrin::fls::fast

#endif
