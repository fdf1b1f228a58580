#include "sample_grid.h"

#include <algorithm>
#include <limits>
#include <string>

#include "arguments.h"

namespace ovrin::cli {

std::vector<double> axis_points(double lo, double hi, std::int64_t n) {
  std::vector<double> points(static_cast<std::size_t>(n));
  if (n == 1) {
    points[0] = lo;
    return points;
  }
  // Multiplying before dividing keeps round values round: 0.3, not
  // 0.30000000000000004, for the fourth of eleven points on [0, 1].
  const double span = hi - lo;
  const auto intervals = static_cast<double>(n - 1);
  for (std::int64_t k = 0; k < n; ++k)
    points[static_cast<std::size_t>(k)] = lo + span * static_cast<double>(k) / intervals;
  points.back() = hi;  // not lo + (n - 1) * step, which may round off hi
  return points;
}

host::Value grid_samples(const std::vector<std::vector<double>> &axes) {
  const std::int64_t columns = static_cast<std::int64_t>(axes.size());
  const std::int64_t limit = std::min<std::int64_t>(
      std::numeric_limits<int>::max(),
      static_cast<std::int64_t>(host::Host::stack_capacity()) / std::max<std::int64_t>(columns, 1));
  std::int64_t rows = 1;
  for (const auto &axis : axes) {
    const auto n = static_cast<std::int64_t>(axis.size());
    if (n != 0 && rows > limit / n)
      throw UsageError("the grid has more samples than the host's stack holds (" +
                       std::to_string(limit) + " rows of " + std::to_string(columns) + " inputs)");
    rows *= n;
  }
  if (rows == 0) return host::Value::real(0, static_cast<int>(columns), {});
  std::vector<double> data(static_cast<std::size_t>(rows * columns));
  std::int64_t repeat = rows;  // how many rows one point of the axis spans
  for (std::int64_t c = 0; c < columns; ++c) {
    const auto &axis = axes[static_cast<std::size_t>(c)];
    const auto n = static_cast<std::int64_t>(axis.size());
    repeat /= n;
    for (std::int64_t r = 0; r < rows; ++r)
      data[static_cast<std::size_t>(c * rows + r)] = axis[static_cast<std::size_t>((r / repeat) % n)];
  }
  return host::Value::real(static_cast<int>(rows), static_cast<int>(columns), std::move(data));
}

}  // namespace ovrin::cli
