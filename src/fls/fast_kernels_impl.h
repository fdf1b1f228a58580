// The kernel bodies, included by one file per instruction set with
// OVRIN_FAST_KERNEL_SET naming its namespace. Vectors are GCC's generic
// vector types: the compiler maps them onto whatever registers the file's
// target offers. No function takes or returns a vector, so the calling
// convention is the same for every target.
#include <cstdint>
#include <cstring>

#include "fls/fast_kernels.h"

namespace ovrin::fls::fast::OVRIN_FAST_KERNEL_SET {
namespace {

using Vec = double __attribute__((vector_size(32)));
constexpr int kWidth = 4;

template <ImplicationKind Imply, AggregationKind Aggregate>
void imply_aggregate(double *a, const double *b, std::int64_t n, double f) {
  const Vec fv = {f, f, f, f};
  std::int64_t k = 0;
  for (; k + kWidth <= n; k += kWidth) {
    Vec av, bv, implied;
    std::memcpy(&av, a + k, sizeof av);
    std::memcpy(&bv, b + k, sizeof bv);
    imply<Imply>(fv, bv, implied);
    aggregate<Aggregate>(av, implied);
    std::memcpy(a + k, &av, sizeof av);
  }
  for (; k < n; ++k) {
    double implied;
    imply<Imply>(f, b[k], implied);
    aggregate<Aggregate>(a[k], implied);
  }
}

void centroid_sums(const double *z, const double *const *lanes, std::int64_t lo,
                   std::int64_t hi, double *weighted, double *total) {
  static_assert(kLanes == 2 * kWidth);
  Vec w0, w1, t0, t1;
  std::memcpy(&w0, weighted, sizeof w0);
  std::memcpy(&w1, weighted + kWidth, sizeof w1);
  std::memcpy(&t0, total, sizeof t0);
  std::memcpy(&t1, total + kWidth, sizeof t1);
  const double *a0 = lanes[0], *a1 = lanes[1], *a2 = lanes[2], *a3 = lanes[3];
  const double *a4 = lanes[4], *a5 = lanes[5], *a6 = lanes[6], *a7 = lanes[7];
  for (std::int64_t k = lo; k < hi; ++k) {
    const Vec zk = {z[k], z[k], z[k], z[k]};
    const Vec x0 = {a0[k], a1[k], a2[k], a3[k]};
    const Vec x1 = {a4[k], a5[k], a6[k], a7[k]};
    w0 = w0 + zk * x0;
    t0 = t0 + x0;
    w1 = w1 + zk * x1;
    t1 = t1 + x1;
  }
  std::memcpy(weighted, &w0, sizeof w0);
  std::memcpy(weighted + kWidth, &w1, sizeof w1);
  std::memcpy(total, &t0, sizeof t0);
  std::memcpy(total + kWidth, &t1, sizeof t1);
}

}  // namespace

const Kernels &kernel_table() {
  static constexpr Kernels table{
      {{imply_aggregate<kImplyMinimum, kAggregateMaximum>,
        imply_aggregate<kImplyMinimum, kAggregateSum>,
        imply_aggregate<kImplyMinimum, kAggregateProbOr>},
       {imply_aggregate<kImplyProduct, kAggregateMaximum>,
        imply_aggregate<kImplyProduct, kAggregateSum>,
        imply_aggregate<kImplyProduct, kAggregateProbOr>}},
      centroid_sums,
  };
  return table;
}

}  // namespace ovrin::fls::fast::OVRIN_FAST_KERNEL_SET
