// Cluster-validity indices of a fuzzy partition U (clusters x samples):
//   partition coefficient  PC = sum_ik u_ik^2 / n              (1/c .. 1, higher is crisper)
//   partition entropy      PE = -sum_ik u_ik ln u_ik / n       (0 .. ln c, 0 ln 0 = 0)
//   Xie-Beni               XB = sum_ik u_ik^m |x_k - v_i|^2 / (n min_{i!=j} |v_i - v_j|^2)
//                          (lower is better; needs two distinct centres)
#ifndef OVRIN_LEARN_CLUSTERING_VALIDITY_H
#define OVRIN_LEARN_CLUSTERING_VALIDITY_H

#include "learn/clustering/data_matrix.h"

namespace ovrin::learn {

double partition_coefficient(const DataMatrix &partition);
double partition_entropy(const DataMatrix &partition);
// Throws std::invalid_argument for fewer than two clusters, coinciding
// centres, or sizes that do not match.
double xie_beni(const DataMatrix &data, const DataMatrix &centres, const DataMatrix &partition,
                double exponent);

}  // namespace ovrin::learn

#endif
