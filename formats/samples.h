// Sample matrices in text: one sample per line, values separated by commas
// (CSV) or by blanks. Blank lines and lines starting with '#' are skipped; a
// first line made only of names (a CSV header) is skipped too.
#ifndef OVRIN_FORMATS_SAMPLES_H
#define OVRIN_FORMATS_SAMPLES_H

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace ovrin::formats {

struct SampleMatrix {
  std::int64_t rows = 0;
  std::int64_t cols = 0;
  std::vector<double> column_major;  // element (i, j) at j * rows + i
};

// Reads the whole text. Every line must hold the same number of values;
// `source_name` and the line number appear in the FormatError of a bad line.
SampleMatrix parse_samples(std::string_view text, const std::string &source_name);
SampleMatrix read_samples(std::istream &in, const std::string &source_name);
SampleMatrix read_samples_file(const std::string &path);

}  // namespace ovrin::formats

#endif
