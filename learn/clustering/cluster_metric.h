// Squared distances from every sample to every centre, under the metric of a
// clustering method: Euclidean for fuzzy c-means, and for Gustafson-Kessel
// the norm of each cluster's fuzzy covariance scaled to unit determinant.
#ifndef OVRIN_LEARN_CLUSTERING_CLUSTER_METRIC_H
#define OVRIN_LEARN_CLUSTERING_CLUSTER_METRIC_H

#include "learn/clustering/data_matrix.h"
#include "learn/clustering/fuzzy_cmeans.h"

namespace ovrin::learn {

// clusters x samples. `weights` (u_ik^m, clusters x samples) weigh the
// Gustafson-Kessel covariances; the Euclidean metric ignores them.
DataMatrix squared_distances(const DataMatrix &data, const DataMatrix &centres,
                             const DataMatrix &weights, ClusterDistance metric);

// |a - b|^2 over the first `dims` elements.
double squared_euclidean(std::span<const double> a, std::span<const double> b);

}  // namespace ovrin::learn

#endif
