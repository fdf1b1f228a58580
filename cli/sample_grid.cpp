/*
 * Builds the matrix of samples at which a system is evaluated over a grid. axis_points spaces the
 * points of one input, and grid_samples combines such axes into a column-major matrix with one row
 * per combination. The row count is settled before the matrix is allocated.
 */
#include "sample_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "arguments.h"
#include "ovrin.h"

namespace ovrin::cli {

std::vector<double> axis_points(double lo, double hi, std::int64_t n) {
  std::vector<double> points(static_cast<std::size_t>(n));
  // The engine's output points: a + (i-1)*((b-a)/(n-1)).
  const int count = static_cast<int>(n);
  dolinspa_(&lo, &hi, &count, points.data());
  if (n > 1 && std::isfinite(lo) && std::isfinite(hi) && !std::isfinite(hi - lo)) {
    // The span overflows: half a step twice stays finite.
    const double half_step = (hi / 2 - lo / 2) / static_cast<double>(n - 1);
    // The offset is added twice rather than doubled first, since doubling could overflow. From
    // -1.5e308 to 1.5e308 with n = 3, half_step is 0.75e308; at k = 2 the offset is 1.5e308, and
    // lo + offset + offset goes through 0 to 1.5e308.
    for (std::int64_t k = 0; k < n; ++k) {
      const double offset = static_cast<double>(k) * half_step;
      points[static_cast<std::size_t>(k)] = lo + offset + offset;
    }
  }
  // Rounding may step past a bound by an ulp; a grid stays inside its range.
  const double low = std::min(lo, hi);
  // std::clamp needs its lower bound first, so a range given in reverse is put in order.
  const double high = std::max(lo, hi);
  for (double &p : points) p = std::clamp(p, low, high);
  return points;
}

host::Value grid_samples(const std::vector<std::vector<double>> &axes) {
  const std::int64_t columns = static_cast<std::int64_t>(axes.size());
  // Rows must fit an int, and rows times columns must fit the stack; the max with 1 avoids
  // dividing by zero when there are no axes.
  const std::int64_t limit = std::min<std::int64_t>(
      std::numeric_limits<int>::max(),
      static_cast<std::int64_t>(host::Host::stack_capacity()) / std::max<std::int64_t>(columns, 1));
  std::int64_t rows = 1;
  for (const auto &axis : axes) {
    const auto n = static_cast<std::int64_t>(axis.size());
    // Dividing the limit instead of multiplying the rows keeps the test itself from overflowing.
    if (n != 0 && rows > limit / n)
      throw UsageError("the grid has more samples than the host's stack holds (" +
                       std::to_string(limit) + " rows of " + std::to_string(columns) + " inputs)");
    rows *= n;
  }
  // An empty axis must leave here, because the loop below divides by each axis's size.
  if (rows == 0) return host::Value::real(0, static_cast<int>(columns), {});
  std::vector<double> data(static_cast<std::size_t>(rows * columns));
  std::int64_t repeat = rows;  // how many rows one point of the axis spans
  for (std::int64_t c = 0; c < columns; ++c) {
    const auto &axis = axes[static_cast<std::size_t>(c)];
    const auto n = static_cast<std::int64_t>(axis.size());
    // With axes of 3 and 2 points there are 6 rows: the first axis has repeat 2 and gives points 0
    // 0 1 1 2 2, the second has repeat 1 and gives 0 1 0 1 0 1.
    repeat /= n;
    for (std::int64_t r = 0; r < rows; ++r)
      data[static_cast<std::size_t>(c * rows + r)] = axis[static_cast<std::size_t>((r / repeat) % n)];
  }
  return host::Value::real(static_cast<int>(rows), static_cast<int>(columns), std::move(data));
}

}  // namespace ovrin::cli
