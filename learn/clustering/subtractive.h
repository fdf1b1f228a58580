// Subtractive clustering: cluster centres chosen among the samples by their
// density potential, without a given number of clusters.
//
// The data are scaled to the unit box (by `bounds` or the data's own minimum
// and maximum per dimension). With radii r (per dimension, in that box):
//   potential P_k = sum_j exp(-4 |(x_k - x_j) / r|^2)
// The sample of highest potential P is the next candidate, P_1 the first
// centre's. It is accepted when P > accept_ratio P_1; the search ends when
// P < reject_ratio P_1; in between it is accepted only when
//   d_min + P / P_1 >= 1      (d_min: its distance to the nearest centre, in radii)
// and otherwise set aside (potential 0) for the next candidate. After each
// accepted centre c every potential loses P exp(-4 |(x_k - c) / (squash r)|^2).
// Each centre's spread per dimension is the standard deviation of the
// potential's own bell, r (max - min) / sqrt(8); as a gaussmf [c w] term here,
// w = spread sqrt(2).
#ifndef OVRIN_LEARN_CLUSTERING_SUBTRACTIVE_H
#define OVRIN_LEARN_CLUSTERING_SUBTRACTIVE_H

#include <optional>
#include <vector>

#include "learn/clustering/data_matrix.h"

namespace ovrin::learn {

struct SubtractiveOptions {
  std::vector<double> radii = {0.5};  // one value for every dimension, or one per dimension
  double squash = 1.25;
  double accept_ratio = 0.5;
  double reject_ratio = 0.15;
  std::optional<DataMatrix> bounds;   // 2 x dimensions: minimum row, maximum row
};

struct SubtractiveResult {
  DataMatrix centres;   // clusters x dimensions, in the data's units
  std::vector<double> spreads;  // per dimension, in the data's units
};

// Throws std::invalid_argument naming the option or data value at fault.
SubtractiveResult subtractive_clustering(const DataMatrix &data, const SubtractiveOptions &options);

}  // namespace ovrin::learn

#endif
