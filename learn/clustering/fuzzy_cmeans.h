// Fuzzy c-means clustering and its Gustafson-Kessel variant.
//
// Each iteration, from the partition U (clusters x samples, every column
// summing to 1) and the exponent m > 1:
//   centres   v_i = sum_k u_ik^m x_k / sum_k u_ik^m
//   distances d_ik = |x_k - v_i|            (fuzzy c-means: Euclidean)
//             d_ik^2 = (x_k - v_i)' A_i (x_k - v_i),  A_i = det(F_i)^(1/p) F_i^-1
//                                           (Gustafson-Kessel, p dimensions, F_i the
//                                            fuzzy covariance of cluster i around v_i)
//   objective J = sum_ik u_ik^m d_ik^2      (of the partition that gave the centres)
//   partition u_ik = 1 / sum_j (d_ik / d_jk)^(2/(m-1)); a sample at distance 0
//             from some centres shares its membership equally among them.
// Iteration stops after max_iterations, or once the objective changed by less
// than min_improvement from the previous iteration. The result's centres and
// partition are those of the last iteration (the partition updated from its
// centres), so that a caller can continue from it.
#ifndef OVRIN_LEARN_CLUSTERING_FUZZY_CMEANS_H
#define OVRIN_LEARN_CLUSTERING_FUZZY_CMEANS_H

#include <cstdint>
#include <optional>
#include <vector>

#include "learn/clustering/data_matrix.h"

namespace ovrin::learn {

enum class ClusterDistance { Euclidean, GustafsonKessel };

struct FcmOptions {
  std::int64_t clusters = 2;
  double exponent = 2.0;
  std::int64_t max_iterations = 100;
  double min_improvement = 1e-5;
  ClusterDistance distance = ClusterDistance::Euclidean;
  // Initial partition (clusters x samples, columns summing to 1); without
  // one a partition is drawn from `seed` (the same seed, the same bits).
  std::optional<DataMatrix> initial_partition;
  std::uint64_t seed = 0;
};

struct FcmResult {
  DataMatrix centres;              // clusters x dimensions
  DataMatrix partition;            // clusters x samples
  std::vector<double> objective;   // one value per iteration
};

// Throws std::invalid_argument naming the option or the data value at fault,
// and std::runtime_error when a Gustafson-Kessel covariance is singular.
FcmResult fuzzy_cmeans(const DataMatrix &data, const FcmOptions &options);

// A random partition: uniform values, each column scaled to sum to 1.
DataMatrix random_partition(std::int64_t clusters, std::int64_t samples, std::uint64_t seed);

}  // namespace ovrin::learn

#endif
