// The LAPACK routines of the learning code, for the command: the command is
// linked without LAPACK, and these load it the first time a learning
// command calls one of them. Loading LAPACK (and, where it is OpenBLAS,
// its 16000 relocations and a thread per processor) was half of the start
// of every command, `ovrin eval` on a few thousand samples included.
//
// A routine that the learning code starts to use must be added here (the
// command's link names it when it is missing); the tests, linked with
// LAPACK itself, do not go through this file.
#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// The LAPACK libraries the build found, by the names they are loaded by
// (OVRIN_LAPACK_NAMES, separated by ';'); the first that holds every
// routine is kept, for the life of the process.
void *lapack() {
  static void *const handle = [] {
    std::string tried;
    const std::string names = OVRIN_LAPACK_NAMES;
    std::size_t start = 0;
    while (start <= names.size()) {
      const std::size_t end = std::min(names.find(';', start), names.size());
      const std::string name = names.substr(start, end - start);
      start = end + 1;
      if (name.empty()) continue;
      if (void *h = dlopen(name.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
        if (dlsym(h, "dgelsd_") != nullptr && dlsym(h, "dpotrf_") != nullptr) return h;
      } else {
        tried += std::string(tried.empty() ? "" : "; ") + dlerror();
      }
    }
    throw std::runtime_error("LAPACK cannot be loaded: " +
                             (tried.empty() ? std::string("no library holds dgelsd_") : tried));
  }();
  return handle;
}

template <class Routine>
Routine *routine(const char *name) {
  return reinterpret_cast<Routine *>(dlsym(lapack(), name));
}

}  // namespace

extern "C" {

void dgelsd_(const int *m, const int *n, const int *nrhs, double *a, const int *lda, double *b,
             const int *ldb, double *s, const double *rcond, int *rank, double *work,
             const int *lwork, int *iwork, int *info) {
  using Routine = void(const int *, const int *, const int *, double *, const int *, double *,
                       const int *, double *, const double *, int *, double *, const int *, int *,
                       int *);
  static Routine *const f = routine<Routine>("dgelsd_");
  f(m, n, nrhs, a, lda, b, ldb, s, rcond, rank, work, lwork, iwork, info);
}

void dpotrf_(const char *uplo, const int *n, double *a, const int *lda, int *info,
             std::size_t uplo_length) {
  using Routine = void(const char *, const int *, double *, const int *, int *, std::size_t);
  static Routine *const f = routine<Routine>("dpotrf_");
  f(uplo, n, a, lda, info, uplo_length);
}

}  // extern "C"
