#include "formats/samples.h"

#include <fstream>
#include <iterator>

#include "formats/format_error.h"
#include "formats/number_text.h"

namespace ovrin::formats {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The fields of one line: split at commas when the line has one, else at
// runs of blanks. An empty field between two commas is kept (and refused
// by the caller).
std::vector<std::string_view> split_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  if (line.find(',') != std::string_view::npos) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = line.find(',', start);
      fields.push_back(trim(line.substr(start, comma - start)));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    return fields;
  }
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

bool is_name(std::string_view field) { return !field.empty() && !parse_real(field); }

}  // namespace

SampleMatrix parse_samples(std::string_view text, const std::string &source_name) {
  std::vector<std::vector<double>> rows;
  std::size_t columns = 0;
  bool seen_content = false;
  int line_number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view raw =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++line_number;

    const std::string_view line = trim(raw);
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> fields = split_fields(line);
    const bool first = !seen_content;
    seen_content = true;
    if (first) {
      bool header = true;
      for (auto f : fields) header = header && is_name(f);
      if (header) {
        columns = fields.size();
        continue;
      }
    }
    if (columns == 0) columns = fields.size();
    if (fields.size() != columns)
      throw FormatError(source_name, line_number, "",
                        std::to_string(fields.size()) + " values where earlier lines have " +
                            std::to_string(columns));
    std::vector<double> values;
    values.reserve(fields.size());
    for (std::size_t j = 0; j < fields.size(); ++j) {
      const auto v = parse_real(fields[j]);
      if (!v)
        throw FormatError(source_name, line_number, "",
                          "value " + std::to_string(j + 1) + " is not a number: \"" +
                              std::string(fields[j]) + "\"");
      values.push_back(*v);
    }
    rows.push_back(std::move(values));
  }

  SampleMatrix m;
  m.rows = static_cast<std::int64_t>(rows.size());
  m.cols = static_cast<std::int64_t>(columns);
  m.column_major.resize(rows.size() * columns);
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < columns; ++j) m.column_major[j * rows.size() + i] = rows[i][j];
  return m;
}

SampleMatrix read_samples(std::istream &in, const std::string &source_name) {
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw FormatError(source_name, 0, "", "cannot be read");
  return parse_samples(text, source_name);
}

SampleMatrix read_samples_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FormatError(path, 0, "", "cannot be opened");
  return read_samples(in, path);
}

}  // namespace ovrin::formats
