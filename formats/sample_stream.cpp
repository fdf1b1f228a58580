#include "formats/sample_stream.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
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

// The `columns` values of a line (trimmed, not blank) read in one pass, as
// split_fields and parse_real would read them, without a list of fields.
// Only plain numbers separated the line's one way are taken: a '+', a
// number out of range, a wrong count or anything else gives false, and
// the line is then read field by field, which also says what is wrong.
bool scan_plain_values(std::string_view line, std::int64_t columns, double *values) {
  const char *p = line.data();
  const char *const end = p + line.size();
  bool commas = false;  // how values are separated, as the first separator says
  for (std::int64_t j = 0; j < columns; ++j) {
    if (p == end || *p == '+') return false;
    double v = 0;
    const auto [next, ec] = std::from_chars(p, end, v, std::chars_format::general);
    if (ec != std::errc()) return false;
    values[j] = std::isnan(v) ? std::numeric_limits<double>::quiet_NaN() : v;
    p = next;
    if (p == end) return j + 1 == columns;
    // from_chars stopped before a blank or a comma, else the field holds
    // more than a number.
    const char *s = p;
    while (s != end && is_blank(*s)) ++s;
    if (s != end && *s == ',') {
      if (j == 0) commas = true;
      if (!commas) return false;
      ++s;
      while (s != end && is_blank(*s)) ++s;
    } else if (s == p || commas) {
      return false;
    }
    p = s;
  }
  return false;  // more text after the last value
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

void SampleChunk::to_column_major(std::vector<double> &column_major) const {
  column_major.resize(row_major.size());
  const auto m = static_cast<std::size_t>(rows);
  const auto n = static_cast<std::size_t>(cols);
  for (std::size_t i = 0; i < m; ++i)
    for (std::size_t j = 0; j < n; ++j) column_major[j * m + i] = row_major[i * n + j];
}

namespace {

// Lines are parsed in batches of at most this much text per thread (a
// chunk's lines are not all held at once, and one thread's batch stays in
// its cache: fresh pages cost more than the text takes to parse), up to a
// most, and in pieces of at least this many lines (a thread costs more to
// start than a few lines take to parse).
constexpr std::size_t kBatchBytesPerThread = std::size_t{256} << 10;
constexpr std::size_t kMostBatchBytes = std::size_t{4} << 20;
constexpr std::int64_t kLinesPerPiece = 2048;
// The stream is read in blocks of a quarter batch: a file a block at a
// time, not a line at a time, and not all at once either.
constexpr std::size_t kBlocksPerBatch = 4;
// Room is made for every line of a batch to be a sample before any is
// parsed: at most this many values (lines of many columns come fewer to a
// batch, and short bad lines after a wide first line make no large room).
constexpr std::int64_t kBatchValues = std::int64_t{1} << 20;

}  // namespace

SampleStream::SampleStream(std::istream &in, std::string source)
    : in_(in), source_(std::move(source)), line_limit_(sample_line_bytes()),
      batch_bytes_(kBatchBytesPerThread) {}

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
      // Room for a batch and a block at once, not grown by copies (pages
      // never written are never touched).
      const std::size_t block = batch_bytes_ / kBlocksPerBatch;
      const std::size_t room = batch_bytes_ + block;
      if (text_.capacity() < room) text_.reserve(room);
      const std::size_t old = text_.size();
      text_.resize(old + std::min(static_cast<std::size_t>(ready), block));
      const std::streamsize got =
          buffer->sgetn(text_.data() + old, static_cast<std::streamsize>(text_.size() - old));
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
    // held is never more than a batch, a line and a block; a batch's lines
    // are kept until they are parsed.
    if (batch_.empty()) {
      text_.erase(0, taken_);
      taken_ = 0;
    }
    if (!read_more()) {
      // The last line, with no line break after it.
      if (taken_ == text_.size()) return LineEnd::None;
      line = std::string_view(text_).substr(taken_);
      taken_ = text_.size();
      return LineEnd::Line;
    }
  }
}

void SampleStream::parse_in_parallel(int threads, TaskRunner runner) {
  threads_ = std::max(threads, 1);
  batch_bytes_ =
      std::min(kBatchBytesPerThread * static_cast<std::size_t>(threads_), kMostBatchBytes);
  runner_ = std::move(runner);
}

std::int64_t SampleStream::read(std::int64_t max_rows, SampleChunk &chunk) {
  if (pending_) throw *pending_;
  max_rows = std::min<std::int64_t>(max_rows, std::numeric_limits<int>::max());
  chunk.rows = 0;
  chunk.cols = columns_;
  chunk.row_major.clear();
  bool more = true;
  while (more && chunk.rows < max_rows && !pending_) {
    // The lines that may hold a sample, gathered, then parsed together; at
    // most the rows still wanted, so that no line past the chunk is read.
    std::optional<FormatError> stop;  // what ends the input after the batch
    batch_.clear();
    text_.erase(0, taken_);
    taken_ = 0;
    auto room_for_more = [&] {
      const auto lines = static_cast<std::int64_t>(batch_.size());
      return lines < max_rows - chunk.rows &&
             (lines == 0 ||
              (text_.size() < batch_bytes_ && lines < kBatchValues / std::max<std::int64_t>(columns_, 1)));
    };
    while (room_for_more()) {
      std::string_view raw;
      const LineEnd end = next_line(raw);
      if (end == LineEnd::None) {
        more = false;
        break;
      }
      ++line_number_;
      if (end == LineEnd::TooLong) {
        stop = line_error(source_, line_number_,
                          "line longer than " + std::to_string(line_limit_) +
                              " bytes (the limit; " + kSampleLineBytesVariable + " raises it)");
        more = false;
        break;
      }
      const std::string_view line = trim(raw);
      if (line.empty() || line.front() == '#') continue;
      if (!seen_content_) {
        // The first line decides the columns, or is a line of names: read
        // alone, before any other.
        if (!take_first_line(line, chunk)) {
          more = false;
          break;
        }
        continue;
      }
      batch_.push_back({static_cast<std::size_t>(line.data() - text_.data()), line.size(),
                        line_number_});
    }
    parse_batch(chunk);
    if (!pending_ && stop) pending_ = std::move(stop);
  }
  if (in_.bad() && !pending_) pending_ = FormatError(source_, 0, "", "cannot be read");
  // An error with no sample before it in the chunk is thrown now, so that 0
  // always means the end of the input.
  if (pending_ && chunk.rows == 0) throw *pending_;
  return chunk.rows;
}

bool SampleStream::parse_values(std::string_view line, std::int64_t columns, double *values,
                                Piece &piece) const {
  if (columns <= std::numeric_limits<int>::max() && scan_plain_values(line, columns, values))
    return true;
  split_fields(line, piece.fields);
  const auto count = static_cast<std::int64_t>(piece.fields.size());
  if (count > std::numeric_limits<int>::max()) {
    piece.error = "too many samples for a host matrix";
    return false;
  }
  if (count != columns) {
    piece.error = std::to_string(count) + " values where earlier lines have " +
                  std::to_string(columns);
    return false;
  }
  for (std::size_t j = 0; j < piece.fields.size(); ++j) {
    const auto v = parse_real(piece.fields[j]);
    if (!v) {
      piece.error = "value " + std::to_string(j + 1) + " is not a number: \"" +
                    printable(piece.fields[j]) + "\"";
      return false;
    }
    values[j] = *v;
  }
  return true;
}

bool SampleStream::take_first_line(std::string_view line, SampleChunk &chunk) {
  seen_content_ = true;
  Piece piece;
  split_fields(line, piece.fields);
  const auto count = static_cast<std::int64_t>(piece.fields.size());
  bool header = true;
  for (auto f : piece.fields) header = header && is_name(f);
  if (header) {
    columns_ = count;
    return true;
  }
  // parse_values refuses more values than a host matrix holds before it
  // writes any.
  std::vector<double> values;
  if (count <= std::numeric_limits<int>::max()) values.resize(static_cast<std::size_t>(count));
  if (!parse_values(line, count, values.data(), piece)) {
    pending_ = line_error(source_, line_number_, piece.error);
    return false;
  }
  columns_ = count;
  chunk.cols = columns_;
  chunk.row_major.insert(chunk.row_major.end(), values.begin(), values.end());
  ++chunk.rows;
  return true;
}

void SampleStream::parse_batch(SampleChunk &chunk) {
  const auto lines = static_cast<std::int64_t>(batch_.size());
  if (lines == 0) return;
  // Every line of a batch is a sample of columns_ values, or the bad line
  // that ends the input: line k's values go to row k of the batch, and the
  // rows are cut after the first bad line. So pieces of consecutive lines
  // are parsed at once, each in place, with the same samples and the same
  // message whatever the number of pieces.
  const std::size_t base = chunk.row_major.size();
  const auto width = static_cast<std::size_t>(columns_);
  chunk.row_major.resize(base + static_cast<std::size_t>(lines) * width);
  const std::int64_t npieces =
      runner_ ? std::clamp<std::int64_t>(lines / kLinesPerPiece, 1, threads_) : 1;
  pieces_.resize(static_cast<std::size_t>(npieces));
  for (std::int64_t p = 0; p < npieces; ++p) {
    Piece &piece = pieces_[static_cast<std::size_t>(p)];
    piece.first = p * lines / npieces;
    piece.last = (p + 1) * lines / npieces;
    piece.parsed = 0;
    piece.error.clear();
  }
  double *const rows = chunk.row_major.data() + base;
  auto parse_piece = [this, rows, width](std::int64_t p) {
    Piece &piece = pieces_[static_cast<std::size_t>(p)];
    for (std::int64_t k = piece.first; k < piece.last; ++k, ++piece.parsed) {
      const BatchLine &b = batch_[static_cast<std::size_t>(k)];
      if (!parse_values(std::string_view(text_.data() + b.offset, b.length), columns_,
                        rows + static_cast<std::size_t>(k) * width, piece))
        return;
    }
  };
  if (npieces == 1)
    parse_piece(0);
  else
    runner_(npieces, parse_piece);
  chunk.cols = columns_;
  for (const Piece &piece : pieces_) {
    chunk.rows += piece.parsed;
    if (!piece.error.empty()) {
      pending_ = line_error(source_, batch_[static_cast<std::size_t>(piece.first + piece.parsed)].number,
                            piece.error);
      chunk.row_major.resize(static_cast<std::size_t>(chunk.rows) * width);
      break;
    }
  }
  batch_.clear();
}

}  // namespace ovrin::formats
