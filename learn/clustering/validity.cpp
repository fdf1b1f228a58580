/*
 * Scores a fuzzy partition by three separate sums that share no state: two read the memberships
 * alone, the third also weighs squared distances from samples to centres. Rows of the partition
 * are clusters and columns are samples, so dividing by cols() averages over the samples.
 */
#include "learn/clustering/validity.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "learn/clustering/cluster_metric.h"

namespace ovrin::learn {

double partition_coefficient(const DataMatrix &u) {
  double sum = 0.0;
  for (double x : u.values()) sum += x * x;
  return sum / static_cast<double>(u.cols());
}

double partition_entropy(const DataMatrix &u) {
  double sum = 0.0;
  // Zero memberships are skipped because 0 * log(0) evaluates to NaN and would spoil the whole
  // sum.
  for (double x : u.values())
    if (x > 0.0) sum += x * std::log(x);
  return -sum / static_cast<double>(u.cols());
}

double xie_beni(const DataMatrix &data, const DataMatrix &centres, const DataMatrix &u,
                double exponent) {
  if (centres.rows() < 2)
    throw std::invalid_argument("the Xie-Beni index needs at least two clusters");
  if (u.rows() != centres.rows() || u.cols() != data.rows() || centres.cols() != data.cols())
    throw std::invalid_argument("the data, centres and partition sizes do not match");
  double spread = 0.0;
  for (std::int64_t i = 0; i < centres.rows(); ++i)
    for (std::int64_t k = 0; k < data.rows(); ++k)
      spread += std::pow(u(i, k), exponent) * squared_euclidean(data.row(k), centres.row(i));
  // Squared distance of the closest pair, each pair measured once: centres 0, 1 and 3 in one
  // dimension give 1.
  double separation = std::numeric_limits<double>::infinity();
  for (std::int64_t i = 0; i < centres.rows(); ++i)
    for (std::int64_t j = i + 1; j < centres.rows(); ++j)
      separation = std::min(separation, squared_euclidean(centres.row(i), centres.row(j)));
  if (!(separation > 0.0))
    throw std::invalid_argument("the Xie-Beni index needs distinct centres");
  return spread / (static_cast<double>(data.rows()) * separation);
}

}  // namespace ovrin::learn
