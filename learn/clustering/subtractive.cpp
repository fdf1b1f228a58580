/*
 * Chooses cluster centres among the samples by density, without being given their number. Each
 * dimension is scaled to a box, and each sample gets a potential, the sum of its kernel values
 * with all samples. The main loop then takes the highest potential, accepts the sample, sets it
 * aside or stops, and after each acceptance lowers the potentials around the new centre so that
 * later ones land elsewhere. The first potential accepted stays the yardstick for all later ones.
 * Computing the potentials takes time quadratic in the number of samples.
 */
#include "learn/clustering/subtractive.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace ovrin::learn {
namespace {

std::vector<double> radii_for(const SubtractiveOptions &o, std::int64_t dims) {
  std::vector<double> r = o.radii;
  // The value comes from `o.radii` because assign must not be given a reference into the vector it
  // is replacing.
  if (r.size() == 1) r.assign(static_cast<std::size_t>(dims), o.radii[0]);
  if (static_cast<std::int64_t>(r.size()) != dims)
    throw std::invalid_argument("give one radius, or one per dimension (" +
                                std::to_string(dims) + "), not " + std::to_string(o.radii.size()));
  for (double x : r)
    if (!(x > 0.0) || !std::isfinite(x))
      throw std::invalid_argument("every radius must be a finite number above 0");
  return r;
}

void check_ratios(const SubtractiveOptions &o) {
  if (!(o.squash > 0.0) || !std::isfinite(o.squash))
    throw std::invalid_argument("the squash factor must be a finite number above 0");
  // Written as a negated chain so that a NaN ratio is refused as well.
  if (!(o.reject_ratio >= 0.0 && o.reject_ratio <= o.accept_ratio && o.accept_ratio <= 1.0))
    throw std::invalid_argument("the ratios must satisfy 0 <= reject ratio <= accept ratio <= 1");
}

// Per dimension: lower bound and width of the box the data are scaled to. A
// dimension of zero width keeps its values (scaled by 1).
void box_of(const DataMatrix &data, const SubtractiveOptions &o, std::vector<double> &low,
            std::vector<double> &width) {
  const std::int64_t dims = data.cols();
  low.assign(static_cast<std::size_t>(dims), 0.0);
  width.assign(static_cast<std::size_t>(dims), 1.0);
  for (std::int64_t d = 0; d < dims; ++d) {
    // Reads row 0, so the data must have been checked for at least one sample.
    double lo = data(0, d), hi = data(0, d);
    if (o.bounds) {
      if (o.bounds->rows() != 2 || o.bounds->cols() != dims)
        throw std::invalid_argument("the bounds must be 2 x dimensions (minimum row, maximum row)");
      // Given bounds set the scale but do not clip: with bounds 0 and 10, a value of 15 is scaled
      // to 1.5.
      lo = (*o.bounds)(0, d);
      hi = (*o.bounds)(1, d);
      if (!std::isfinite(lo) || !std::isfinite(hi) || hi < lo)
        throw std::invalid_argument("the bounds of dimension " + std::to_string(d + 1) +
                                    " must be finite with minimum <= maximum");
    } else {
      for (std::int64_t k = 1; k < data.rows(); ++k) {
        lo = std::min(lo, data(k, d));
        hi = std::max(hi, data(k, d));
      }
    }
    low[static_cast<std::size_t>(d)] = lo;
    if (hi > lo) width[static_cast<std::size_t>(d)] = hi - lo;
  }
}

// exp(-4 |(a - b) / r|^2)
double kernel(std::span<const double> a, std::span<const double> b, const std::vector<double> &r) {
  // The value is 1 for equal points, about 0.37 at half a radius and about 0.02 at one radius.
  double sum = 0.0;
  for (std::size_t d = 0; d < a.size(); ++d) {
    const double z = (a[d] - b[d]) / r[d];
    sum += z * z;
  }
  return std::exp(-4.0 * sum);
}

double distance_in_radii(std::span<const double> a, std::span<const double> b,
                         const std::vector<double> &r) {
  double sum = 0.0;
  for (std::size_t d = 0; d < a.size(); ++d) {
    const double z = (a[d] - b[d]) / r[d];
    sum += z * z;
  }
  return std::sqrt(sum);
}

}  // namespace

SubtractiveResult subtractive_clustering(const DataMatrix &data, const SubtractiveOptions &o) {
  check_data(data, "the data");
  const std::int64_t n = data.rows(), dims = data.cols();
  const std::vector<double> r = radii_for(o, dims);
  check_ratios(o);
  std::vector<double> low, width;
  box_of(data, o, low, width);

  // After scaling, a radius is a fraction of the box: 0.5 in a dimension 20 wide spans 10 original
  // units.
  DataMatrix scaled(n, dims);
  for (std::int64_t k = 0; k < n; ++k)
    for (std::int64_t d = 0; d < dims; ++d)
      scaled(k, d) = (data(k, d) - low[static_cast<std::size_t>(d)]) / width[static_cast<std::size_t>(d)];

  // Each sample counts itself, which adds 1, so every potential starts at 1 or more and the first
  // pass always accepts a centre.
  std::vector<double> potential(static_cast<std::size_t>(n), 0.0);
  for (std::int64_t k = 0; k < n; ++k)
    for (std::int64_t j = 0; j < n; ++j)
      potential[static_cast<std::size_t>(k)] += kernel(scaled.row(k), scaled.row(j), r);

  // A radius of 0.5 with a squash factor of 1.25 becomes 0.625, so the lowering reaches further
  // than the potential did. A factor below 1 narrows it.
  std::vector<double> squashed(r);
  for (double &x : squashed) x *= o.squash;

  std::vector<std::int64_t> chosen;
  double first = 0.0;
  while (static_cast<std::int64_t>(chosen.size()) < n) {
    // Among equal potentials the sample that comes first wins, so the result can depend on the
    // order of the rows.
    const auto best = std::max_element(potential.begin(), potential.end());
    const double p = *best;
    const std::int64_t k = best - potential.begin();
    // Subtraction can push potentials below 0. Once none is positive, no candidate is left.
    if (!(p > 0.0)) break;
    if (chosen.empty()) first = p;
    bool accept = chosen.empty() || p > o.accept_ratio * first;
    if (!accept) {
      if (p < o.reject_ratio * first) break;
      double nearest = INFINITY;
      for (std::int64_t c : chosen)
        nearest = std::min(nearest, distance_in_radii(scaled.row(k), scaled.row(c), r));
      // Between the two ratios, a weaker candidate must lie further from the chosen centres. With
      // p / first = 0.3, a nearest centre 0.6 radii away gives 0.9 and the sample is set aside,
      // while 0.8 radii gives 1.1 and it is accepted.
      if (nearest + p / first < 1.0) {
        potential[static_cast<std::size_t>(k)] = 0.0;  // set aside; try the next candidate
        continue;
      }
      accept = true;
    }
    chosen.push_back(k);
    // `p` is a copy, which matters because the loop also changes the potential of sample k itself.
    for (std::int64_t j = 0; j < n; ++j)
      potential[static_cast<std::size_t>(j)] -= p * kernel(scaled.row(j), scaled.row(k), squashed);
    // An exact 0 keeps a chosen sample from being picked again, since later passes only lower it
    // and the loop stops at 0.
    potential[static_cast<std::size_t>(k)] = 0.0;
  }

  SubtractiveResult result;
  result.centres = DataMatrix(static_cast<std::int64_t>(chosen.size()), dims);
  // Centres are copied from the unscaled data, so they equal input rows exactly, in the order they
  // were accepted.
  for (std::size_t c = 0; c < chosen.size(); ++c)
    for (std::int64_t d = 0; d < dims; ++d)
      result.centres(static_cast<std::int64_t>(c), d) = data(chosen[c], d);
  // Equating exp(-4 d^2 / r^2) with exp(-d^2 / (2 s^2)) gives s = r / sqrt(8). A radius of 0.5
  // over a width of 20 yields about 3.54 in original units, one spread per dimension shared by all
  // centres.
  for (std::int64_t d = 0; d < dims; ++d)
    result.spreads.push_back(r[static_cast<std::size_t>(d)] * width[static_cast<std::size_t>(d)] /
                             std::sqrt(8.0));
  return result;
}

}  // namespace ovrin::learn
