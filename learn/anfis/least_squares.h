// Linear least squares min |A t - b| through LAPACK's SVD solver (dgelsd):
// rank-deficient and under-determined systems get the minimum-norm solution,
// singular values below `rcond` times the largest counting as zero.
#ifndef OVRIN_LEARN_ANFIS_LEAST_SQUARES_H
#define OVRIN_LEARN_ANFIS_LEAST_SQUARES_H

#include <cstdint>
#include <vector>

namespace ovrin::learn {

struct LeastSquaresSolution {
  std::vector<double> x;   // cols values
  std::int64_t rank = 0;
};

// A is rows x cols, column-major (copied: LAPACK overwrites it). Throws
// std::runtime_error when the solver does not converge or the sizes do not
// fit its 32-bit counts.
LeastSquaresSolution least_squares(const std::vector<double> &a, std::int64_t rows,
                                   std::int64_t cols, const std::vector<double> &b,
                                   double rcond = 1e-12);

}  // namespace ovrin::learn

#endif
