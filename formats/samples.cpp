#include "formats/samples.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "formats/format_error.h"
#include "formats/sample_stream.h"

namespace ovrin::formats {

SampleMatrix read_samples(std::istream &in, const std::string &source_name) {
  SampleStream stream(in, source_name);
  SampleChunk chunk;
  std::vector<double> row_major;
  std::int64_t rows = 0, cols = 0;
  while (stream.read(std::numeric_limits<std::int64_t>::max(), chunk) > 0) {
    row_major.insert(row_major.end(), chunk.row_major.begin(), chunk.row_major.end());
    rows += chunk.rows;
    cols = chunk.cols;
  }
  SampleMatrix m;
  m.rows = rows;
  m.cols = rows > 0 ? cols : chunk.cols;
  m.column_major.resize(row_major.size());
  const auto r = static_cast<std::size_t>(m.rows);
  const auto c = static_cast<std::size_t>(m.cols);
  for (std::size_t i = 0; i < r; ++i)
    for (std::size_t j = 0; j < c; ++j) m.column_major[j * r + i] = row_major[i * c + j];
  return m;
}

SampleMatrix parse_samples(std::string_view text, const std::string &source_name) {
  std::istringstream in{std::string(text)};
  return read_samples(in, source_name);
}

SampleMatrix read_samples_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FormatError(path, 0, "", "cannot be opened");
  return read_samples(in, path);
}

}  // namespace ovrin::formats
