#include "formats/sample_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "formats/message_text.h"
#include "formats/number_text.h"
#include "formats/read_limits.h"

namespace ovrin::formats {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The fields of one line: split at commas when the line has one, else at
// runs of blanks. An empty field between two commas is kept (and refused).
void split_fields(std::string_view line, std::vector<std::string_view> &fields) {
  fields.clear();
  if (line.find(',') != std::string_view::npos) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = line.find(',', start);
      fields.push_back(trim(line.substr(start, comma - start)));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    return;
  }
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
}

bool is_name(std::string_view field) { return !field.empty() && !parse_real(field); }

// A message naming line `line` of `source`; line numbers of a stream may
// pass the range of the error's own (int) line number.
FormatError line_error(const std::string &source, std::int64_t line,
                                const std::string &what) {
  if (line <= std::numeric_limits<int>::max())
    return FormatError(source, static_cast<int>(line), "", what);
  return FormatError(source + ":" + std::to_string(line), 0, "", what);
}

}  // namespace

host::Value SampleChunk::matrix() const {
  std::vector<double> column_major(row_major.size());
  const auto m = static_cast<std::size_t>(rows);
  const auto n = static_cast<std::size_t>(cols);
  for (std::size_t i = 0; i < m; ++i)
    for (std::size_t j = 0; j < n; ++j) column_major[j * m + i] = row_major[i * n + j];
  return host::Value::real(static_cast<int>(rows), static_cast<int>(cols),
                           std::move(column_major));
}

SampleStream::SampleStream(std::istream &in, std::string source)
    : in_(in), source_(std::move(source)), line_limit_(sample_line_bytes()) {}

namespace {

// The most read from the stream at once: a file is read in blocks of this
// size, not a line at a time, and not all at once either.
constexpr std::streamsize kReadBlock = std::streamsize{1} << 20;

}  // namespace

bool SampleStream::read_more() {
  if (exhausted_) return false;
  std::streambuf *buffer = in_.rdbuf();
  try {
    // What the stream holds without waiting; with nothing there, one byte,
    // which waits for the source and refills the stream's own buffer.
    std::streamsize ready = buffer->in_avail();
    if (ready <= 0) {
      const int c = buffer->sbumpc();
      if (c == std::char_traits<char>::eof()) {
        in_.setstate(std::ios::eofbit);
        exhausted_ = true;
        return false;
      }
      text_ += static_cast<char>(c);
      ready = buffer->in_avail();
    }
    if (ready > 0) {
      const std::size_t old = text_.size();
      text_.resize(old + static_cast<std::size_t>(std::min(ready, kReadBlock)));
      const std::streamsize got = buffer->sgetn(text_.data() + old, static_cast<std::streamsize>(text_.size() - old));
      text_.resize(old + static_cast<std::size_t>(std::max<std::streamsize>(got, 0)));
    }
    return true;
  } catch (const std::ios_base::failure &) {
    in_.setstate(std::ios::badbit);  // a folder, a read error of the device
    exhausted_ = true;
    return false;
  }
}

SampleStream::LineEnd SampleStream::next_line(std::string_view &line) {
  std::size_t searched = 0;  // bytes after taken_ known to hold no line break
  for (;;) {
    const std::size_t held = text_.size() - taken_;
    const char *start = text_.data() + taken_;
    const void *end = std::memchr(start + searched, '\n', held - searched);
    const std::size_t length =
        end != nullptr ? static_cast<std::size_t>(static_cast<const char *>(end) - start) : held;
    // Refused once a line passes the limit, whether or not its end is in:
    // a source of no line break (a device such as /dev/zero) stops there.
    if (static_cast<std::int64_t>(length) > line_limit_) return LineEnd::TooLong;
    if (end != nullptr) {
      line = std::string_view(start, length);
      taken_ += length + 1;
      return LineEnd::Line;
    }
    searched = held;
    // The bytes taken are dropped before more are read, so that the text
    // held is never more than a line and a block.
    text_.erase(0, taken_);
    taken_ = 0;
    if (!read_more()) {
      if (text_.empty()) return LineEnd::None;
      taken_ = text_.size();
      line = text_;
      return LineEnd::Line;
    }
  }
}

std::int64_t SampleStream::read(std::int64_t max_rows, SampleChunk &chunk) {
  if (pending_) throw *pending_;
  max_rows = std::min<std::int64_t>(max_rows, std::numeric_limits<int>::max());
  chunk.rows = 0;
  chunk.cols = columns_;
  chunk.row_major.clear();
  while (chunk.rows < max_rows) {
    std::string_view line;
    const LineEnd end = next_line(line);
    if (end == LineEnd::None) break;
    ++line_number_;
    if (end == LineEnd::TooLong) {
      pending_ = line_error(source_, line_number_,
                            "line longer than " + std::to_string(line_limit_) +
                                " bytes (the limit; " + kSampleLineBytesVariable + " raises it)");
      break;
    }
    if (!take_line(line, chunk)) break;
  }
  if (in_.bad() && !pending_) pending_ = FormatError(source_, 0, "", "cannot be read");
  // An error with no sample before it in the chunk is thrown now, so that 0
  // always means the end of the input.
  if (pending_ && chunk.rows == 0) throw *pending_;
  return chunk.rows;
}

bool SampleStream::take_line(std::string_view raw, SampleChunk &chunk) {
  const std::string_view line = trim(raw);
  if (line.empty() || line.front() == '#') return true;
  split_fields(line, fields_);
  const auto count = static_cast<std::int64_t>(fields_.size());
  const bool first = !seen_content_;
  seen_content_ = true;
  if (first) {
    bool header = true;
    for (auto f : fields_) header = header && is_name(f);
    if (header) {
      columns_ = count;
      return true;
    }
  }
  if (count > std::numeric_limits<int>::max()) {
    pending_ = line_error(source_, line_number_, "too many samples for a host matrix");
    return false;
  }
  if (columns_ == 0) columns_ = count;
  chunk.cols = columns_;
  if (count != columns_) {
    pending_ = line_error(source_, line_number_,
                          std::to_string(count) + " values where earlier lines have " +
                              std::to_string(columns_));
    return false;
  }
  const std::size_t start = chunk.row_major.size();
  for (std::size_t j = 0; j < fields_.size(); ++j) {
    const auto v = parse_real(fields_[j]);
    if (!v) {
      chunk.row_major.resize(start);
      pending_ = line_error(source_, line_number_,
                            "value " + std::to_string(j + 1) + " is not a number: \"" +
                                printable(fields_[j]) + "\"");
      return false;
    }
    chunk.row_major.push_back(*v);
  }
  ++chunk.rows;
  return true;
}

}  // namespace ovrin::formats
