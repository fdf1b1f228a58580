// The baseline kernels, and the choice between them and the AVX2 ones.
#define OVRIN_FAST_KERNEL_SET baseline
#include "fls/fast_kernels_impl.h"

namespace ovrin::fls::fast {

namespace avx2 {
const Kernels &kernel_table();
}

const Kernels &baseline_kernels() { return baseline::kernel_table(); }

const Kernels &kernels() {
  static const Kernels &chosen =
      __builtin_cpu_supports("avx2") ? avx2::kernel_table() : baseline::kernel_table();
  return chosen;
}

}  // namespace ovrin::fls::fast
