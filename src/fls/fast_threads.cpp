#include "fls/fast_threads.h"

#include <cerrno>
#include <cstdlib>

namespace ovrin::fls::fast {

int thread_setting() {
  if (const char *text = std::getenv("OVRIN_THREADS"); text != nullptr && *text != '\0') {
    char *end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (errno == 0 && *end == '\0' && n >= 1 && n <= kMaxThreads) return static_cast<int>(n);
  }
  const unsigned cores = std::thread::hardware_concurrency();
  if (cores == 0) return 1;
  return cores > static_cast<unsigned>(kMaxThreads) ? kMaxThreads : static_cast<int>(cores);
}

}  // namespace ovrin::fls::fast
