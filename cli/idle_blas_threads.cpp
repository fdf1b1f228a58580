#include "idle_blas_threads.h"

#include <dlfcn.h>

namespace ovrin::cli {

void stop_idle_blas_threads() {
  // Looked up rather than linked: the symbol is that BLAS's own (it runs it
  // itself before a fork), absent from every other.
  using Shutdown = int (*)();
  if (void *symbol = dlsym(RTLD_DEFAULT, "blas_thread_shutdown_"))
    reinterpret_cast<Shutdown>(symbol)();
}

}  // namespace ovrin::cli
