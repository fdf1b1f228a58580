// A matrix of samples for clustering: one sample a row, one dimension a
// column, stored row by row. Also used for centres (one a row) and partition
// matrices (one cluster a row, one sample a column).
#ifndef OVRIN_LEARN_CLUSTERING_DATA_MATRIX_H
#define OVRIN_LEARN_CLUSTERING_DATA_MATRIX_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace ovrin::learn {

class DataMatrix {
 public:
  DataMatrix() = default;
  // rows x cols zeros. Throws std::length_error when the size does not fit.
  DataMatrix(std::int64_t rows, std::int64_t cols) : rows_(rows), cols_(cols) {
    if (rows < 0 || cols < 0 || (cols != 0 && rows > kMaxElements / cols))
      throw std::length_error("matrix of " + std::to_string(rows) + " x " +
                              std::to_string(cols) + " elements is too large");
    values_.assign(static_cast<std::size_t>(rows * cols), 0.0);
  }
  // From rows given row by row; every row must have the same length.
  static DataMatrix from_rows(const std::vector<std::vector<double>> &rows) {
    const std::int64_t cols = rows.empty() ? 0 : static_cast<std::int64_t>(rows[0].size());
    DataMatrix m(static_cast<std::int64_t>(rows.size()), cols);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (static_cast<std::int64_t>(rows[r].size()) != cols)
        throw std::invalid_argument("row " + std::to_string(r + 1) + " has " +
                                    std::to_string(rows[r].size()) + " values, row 1 has " +
                                    std::to_string(cols));
      for (std::int64_t c = 0; c < cols; ++c) m(static_cast<std::int64_t>(r), c) = rows[r][static_cast<std::size_t>(c)];
    }
    return m;
  }

  // From rows x cols values stored column by column (as Scilab and the
  // sample reader hold a matrix), and back.
  static DataMatrix from_column_major(std::int64_t rows, std::int64_t cols,
                                      std::span<const double> values) {
    DataMatrix m(rows, cols);
    for (std::int64_t c = 0; c < cols; ++c)
      for (std::int64_t r = 0; r < rows; ++r)
        m(r, c) = values[static_cast<std::size_t>(c * rows + r)];
    return m;
  }
  std::vector<double> column_major() const {
    std::vector<double> values(values_.size());
    for (std::int64_t c = 0; c < cols_; ++c)
      for (std::int64_t r = 0; r < rows_; ++r)
        values[static_cast<std::size_t>(c * rows_ + r)] = (*this)(r, c);
    return values;
  }

  std::int64_t rows() const { return rows_; }
  std::int64_t cols() const { return cols_; }
  double &operator()(std::int64_t r, std::int64_t c) { return values_[index(r, c)]; }
  double operator()(std::int64_t r, std::int64_t c) const { return values_[index(r, c)]; }
  std::span<const double> row(std::int64_t r) const {
    return {values_.data() + index(r, 0), static_cast<std::size_t>(cols_)};
  }
  std::span<double> row(std::int64_t r) {
    return {values_.data() + index(r, 0), static_cast<std::size_t>(cols_)};
  }
  const std::vector<double> &values() const { return values_; }

 private:
  // Kept well below what a vector of doubles may hold on any 64-bit system.
  static constexpr std::int64_t kMaxElements = std::int64_t{1} << 40;
  std::size_t index(std::int64_t r, std::int64_t c) const {
    return static_cast<std::size_t>(r * cols_ + c);
  }

  std::int64_t rows_ = 0;
  std::int64_t cols_ = 0;
  std::vector<double> values_;
};

// Refuses data without samples or dimensions, and any value that is not
// finite, naming its row and column (from 1).
void check_data(const DataMatrix &data, const char *what);

}  // namespace ovrin::learn

#endif
