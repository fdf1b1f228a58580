/*
 * Screens sample matrices: an empty one is refused first, then the elements are scanned row by
 * row, and the first infinite or NaN value ends the scan with an exception.
 */
#include "learn/clustering/data_matrix.h"

#include <cmath>

namespace ovrin::learn {

void check_data(const DataMatrix &data, const char *what) {
  if (data.rows() < 1 || data.cols() < 1)
    throw std::invalid_argument(std::string(what) + " has no samples or no columns");
  for (std::int64_t r = 0; r < data.rows(); ++r)
    for (std::int64_t c = 0; c < data.cols(); ++c)
      if (!std::isfinite(data(r, c)))
        throw std::invalid_argument(std::string(what) + ": row " + std::to_string(r + 1) +
                                    ", column " + std::to_string(c + 1) + " is not finite");
}

}  // namespace ovrin::learn
