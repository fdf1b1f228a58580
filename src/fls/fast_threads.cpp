#include "fls/fast_threads.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <thread>

namespace ovrin::fls::fast {

namespace {

// The processors this process may run on (its affinity mask), else the
// system's count; read once, the first time a call asks, and never changed
// after (a function-local static is initialised exactly once, thread-safely).
// Asking on every call cost a third of a one-sample call.
int processors() {
  static const int count = [] {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    int n = 0;
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) n = CPU_COUNT(&mask);
    if (n <= 0) n = static_cast<int>(std::min<unsigned>(std::thread::hardware_concurrency(),
                                                        static_cast<unsigned>(kMaxThreads)));
    return std::clamp(n, 1, kMaxThreads);
  }();
  return count;
}

}  // namespace

int thread_setting() {
  if (const char *text = std::getenv("OVRIN_THREADS"); text != nullptr && *text != '\0') {
    char *end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (errno == 0 && *end == '\0' && n >= 1 && n <= kMaxThreads) return static_cast<int>(n);
  }
  return processors();
}

namespace {

// Workers need little stack: no recursion, no large locals. Small stacks
// stay in the C library's cache of thread stacks from one call to the next,
// where the default stacks (8 MiB each) of more than a few threads would be
// mapped and unmapped again on every call.
constexpr std::size_t kWorkerStack = std::size_t{1} << 20;

struct Worker {
  void (*drain)(void *, int);
  void *context;
  int thread;
};

void *run_worker(void *worker) {
  const Worker &w = *static_cast<const Worker *>(worker);
  w.drain(w.context, w.thread);
  return nullptr;
}

}  // namespace

void run_threads(int nthreads, void (*drain)(void *context, int thread), void *context) {
  std::array<pthread_t, kMaxThreads> ids;
  std::array<Worker, kMaxThreads> workers;
  pthread_attr_t small_stack;
  const bool sized = pthread_attr_init(&small_stack) == 0;
  const pthread_attr_t *attributes =
      sized && pthread_attr_setstacksize(&small_stack, kWorkerStack) == 0 ? &small_stack : nullptr;
  int started = 0;
  for (int k = 1; k < std::min(nthreads, kMaxThreads); ++k) {
    const auto slot = static_cast<std::size_t>(started);
    workers[slot] = Worker{drain, context, started + 1};
    if (pthread_create(&ids[slot], attributes, run_worker, &workers[slot]) == 0) ++started;
  }
  if (sized) pthread_attr_destroy(&small_stack);
  drain(context, 0);
  for (int k = 0; k < started; ++k) pthread_join(ids[static_cast<std::size_t>(k)], nullptr);
}

}  // namespace ovrin::fls::fast
