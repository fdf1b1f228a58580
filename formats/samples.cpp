/*
 * Gathers a whole text into one column-major matrix: the string and file readers hand a stream to
 * read_samples, which drains a SampleStream chunk by chunk and reorders the values at the end.
 */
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
  SampleChunk all;
  // A bad line's error comes from the read after the samples before it, so it leaves this loop and
  // no partial matrix is returned.
  while (stream.read(std::numeric_limits<std::int64_t>::max(), chunk) > 0) {
    all.row_major.insert(all.row_major.end(), chunk.row_major.begin(), chunk.row_major.end());
    all.rows += chunk.rows;
    all.cols = chunk.cols;
  }
  SampleMatrix m;
  m.rows = all.rows;
  m.cols = all.rows > 0 ? all.cols : chunk.cols;
  all.to_column_major(m.column_major);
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
