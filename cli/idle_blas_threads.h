// The BLAS's own threads, stopped while the command does not need them.
#ifndef OVRIN_CLI_IDLE_BLAS_THREADS_H
#define OVRIN_CLI_IDLE_BLAS_THREADS_H

namespace ovrin::cli {

// A multi-threaded BLAS (OpenBLAS, which Debian may install as the
// libblas.so.3 libovrin links) starts a thread per processor as it loads,
// and each spins, yielding, until it has waited about a tenth of a second:
// for a short command that is most of its processor time, and the spinning
// threads take processors from the evaluation's own. Stops them; that BLAS
// starts them again on its first call that wants them. Does nothing with
// any other BLAS, nor with a LAPACK loaded later on demand (it starts its
// threads only when a learning command first calls it).
void stop_idle_blas_threads();

}  // namespace ovrin::cli

#endif
