/*
 * Clusters samples by alternating between centres and memberships. After the options are checked,
 * each pass raises the current memberships to the exponent, takes the weighted means as centres,
 * measures every sample against them and derives the next memberships from those distances. The
 * objective uses the weights that gave the centres, so the returned partition is one update ahead
 * of the last objective value.
 */
#include "learn/clustering/fuzzy_cmeans.h"

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

#include "learn/clustering/cluster_metric.h"

namespace ovrin::learn {
namespace {

void check_options(const DataMatrix &data, const FcmOptions &o) {
  check_data(data, "the data");
  if (o.clusters < 1 || o.clusters > data.rows())
    throw std::invalid_argument("the number of clusters must be between 1 and the number of samples (" +
                                std::to_string(data.rows()) + "), not " +
                                std::to_string(o.clusters));
  // The negated comparison also refuses NaN. An exponent of exactly 1 would make update_partition
  // divide by zero.
  if (!(o.exponent > 1.0) || !std::isfinite(o.exponent))
    throw std::invalid_argument("the exponent must be a finite number above 1");
  if (o.max_iterations < 1)
    throw std::invalid_argument("the maximum number of iterations must be at least 1");
  // With 0 the strict comparison in the main loop can never hold, so all iterations run.
  if (!(o.min_improvement >= 0.0))
    throw std::invalid_argument("the minimum improvement must be 0 or more");
  if (o.initial_partition) {
    const DataMatrix &u = *o.initial_partition;
    if (u.rows() != o.clusters || u.cols() != data.rows())
      throw std::invalid_argument("the initial partition must be clusters x samples (" +
                                  std::to_string(o.clusters) + " x " +
                                  std::to_string(data.rows()) + ")");
    for (std::int64_t k = 0; k < u.cols(); ++k) {
      double sum = 0.0;
      for (std::int64_t i = 0; i < u.rows(); ++i) {
        if (!(u(i, k) >= 0.0 && u(i, k) <= 1.0))
          throw std::invalid_argument("the initial partition's values must lie in [0, 1]");
        sum += u(i, k);
      }
      // The tolerance absorbs rounding only: three entries of 0.333 miss 1 by 0.001 and are
      // refused.
      if (std::fabs(sum - 1.0) > 1e-9)
        throw std::invalid_argument("column " + std::to_string(k + 1) +
                                    " of the initial partition does not sum to 1");
    }
  }
}

// Weighted means of the samples, weights u_ik^m.
DataMatrix centres_of(const DataMatrix &data, const DataMatrix &weights) {
  DataMatrix v(weights.rows(), data.cols());
  for (std::int64_t i = 0; i < weights.rows(); ++i) {
    double total = 0.0;
    for (std::int64_t k = 0; k < data.rows(); ++k) {
      const double w = weights(i, k);
      total += w;
      for (std::int64_t d = 0; d < data.cols(); ++d) v(i, d) += w * data(k, d);
    }
    // Tested before the division below. The total can reach 0 even from positive memberships, when
    // raising tiny ones to the exponent underflows.
    if (!(total > 0.0))
      throw std::runtime_error("cluster " + std::to_string(i + 1) +
                               " has no membership left; use fewer clusters");
    for (std::int64_t d = 0; d < data.cols(); ++d) v(i, d) /= total;
  }
  return v;
}

// The partition that the squared distances give.
void update_partition(const DataMatrix &squared, double exponent, DataMatrix &u) {
  // Squared distances 1 and 4 with exponent 2 give a power of 1 and memberships 1 / (1 + 0.25) =
  // 0.8 and 1 / (4 + 1) = 0.2. A larger exponent evens them out: with 3 the first is about 0.67.
  const double power = 1.0 / (exponent - 1.0);  // on squared distances: (d^2)^(1/(m-1))
  for (std::int64_t k = 0; k < squared.cols(); ++k) {
    std::int64_t zeros = 0;
    for (std::int64_t i = 0; i < squared.rows(); ++i) zeros += squared(i, k) == 0.0;
    for (std::int64_t i = 0; i < squared.rows(); ++i) {
      // A zero distance would put 0 / 0 in the sum below, so these samples are settled separately.
      // With two centres on the sample, each gets 0.5 and the others 0.
      if (zeros > 0) {
        u(i, k) = squared(i, k) == 0.0 ? 1.0 / static_cast<double>(zeros) : 0.0;
        continue;
      }
      double sum = 0.0;
      for (std::int64_t j = 0; j < squared.rows(); ++j)
        sum += std::pow(squared(i, k) / squared(j, k), power);
      u(i, k) = 1.0 / sum;
    }
  }
}

}  // namespace

DataMatrix random_partition(std::int64_t clusters, std::int64_t samples, std::uint64_t seed) {
  std::mt19937_64 draw(seed);
  DataMatrix u(clusters, samples);
  // Values are drawn sample by sample, so swapping the two loops would give a different partition
  // for the same seed.
  for (std::int64_t k = 0; k < samples; ++k) {
    double sum = 0.0;
    for (std::int64_t i = 0; i < clusters; ++i) {
      // 53 random bits in (0, 1]: the same values from every standard library.
      u(i, k) = static_cast<double>((draw() >> 11) + 1) * 0x1p-53;
      sum += u(i, k);
    }
    // Every draw is above 0, so the sum is too and the division is defined.
    for (std::int64_t i = 0; i < clusters; ++i) u(i, k) /= sum;
  }
  return u;
}

FcmResult fuzzy_cmeans(const DataMatrix &data, const FcmOptions &options) {
  check_options(data, options);
  FcmResult result;
  // A given partition takes precedence, and the seed then has no effect.
  result.partition = options.initial_partition
                         ? *options.initial_partition
                         : random_partition(options.clusters, data.rows(), options.seed);
  const std::int64_t c = options.clusters, n = data.rows();
  DataMatrix weights(c, n);
  for (std::int64_t t = 0; t < options.max_iterations; ++t) {
    for (std::int64_t i = 0; i < c; ++i)
      for (std::int64_t k = 0; k < n; ++k)
        weights(i, k) = std::pow(result.partition(i, k), options.exponent);
    result.centres = centres_of(data, weights);
    const DataMatrix squared = squared_distances(data, result.centres, weights, options.distance);
    double objective = 0.0;
    for (std::int64_t i = 0; i < c; ++i)
      for (std::int64_t k = 0; k < n; ++k) objective += weights(i, k) * squared(i, k);
    update_partition(squared, options.exponent, result.partition);
    result.objective.push_back(objective);
    // The current value has already been appended, so index t - 1 is the previous pass; the first
    // pass has none. The change is absolute, so a suitable threshold depends on the scale of the
    // data: with 1e-5, going from 10.5 to 10.499995 stops the loop.
    if (t > 0 && std::fabs(objective - result.objective[static_cast<std::size_t>(t - 1)]) <
                     options.min_improvement)
      break;
  }
  return result;
}

}  // namespace ovrin::learn
