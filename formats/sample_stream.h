// Samples read a chunk at a time from a text stream: one sample per line,
// values separated by commas or blanks, blank and '#' lines skipped, a first
// line made only of names skipped, every line as wide as the first. Only the
// current chunk is held in memory, and a line is refused once it passes
// sample_line_bytes() (read_limits.h). The whole-text readers of samples.h are
// built on it, so both read by the same rules.
#ifndef OVRIN_FORMATS_SAMPLE_STREAM_H
#define OVRIN_FORMATS_SAMPLE_STREAM_H

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/format_error.h"

namespace ovrin::formats {

struct SampleChunk {
  std::int64_t rows = 0;
  std::int64_t cols = 0;
  std::vector<double> row_major;  // element (i, j) at i * cols + j

  // The chunk's elements column by column (as a host matrix holds them)
  // into `column_major`, whose room is kept for the next chunk.
  void to_column_major(std::vector<double> &column_major) const;
};

class SampleStream {
 public:
  // `source` names the stream in messages ("standard input", a path).
  SampleStream(std::istream &in, std::string source);

  // Replaces `chunk` with the next samples, at most `max_rows` of them, and
  // returns their number: 0 once the input is exhausted. At most `max_rows`
  // (up to the largest int) samples are held, each line's values fitting
  // a host matrix's columns. A malformed line
  // ends the chunk early, so that the samples before it can be used; the
  // next call throws its FormatError, naming the line.
  std::int64_t read(std::int64_t max_rows, SampleChunk &chunk);

  // Runs task(k) for every k from 0 to tasks - 1, on several threads at
  // once, and returns when all have returned (throwing what a task threw).
  using TaskRunner =
      std::function<void(std::int64_t tasks, const std::function<void(std::int64_t)> &task)>;
  // Parses the lines of a chunk in up to `threads` pieces at once through
  // `runner` (by default, one piece on the calling thread).
  void parse_in_parallel(int threads, TaskRunner runner);

 private:
  enum class LineEnd { Line, TooLong, None };
  // The next line, without its line break, in `line` (valid until the next
  // call): None once the input is exhausted.
  LineEnd next_line(std::string_view &line);
  // Adds to text_ what the stream holds already, or waits for at least one
  // more byte; false at the end of the input (or on a read error).
  bool read_more();

  // A line to parse: where it is in text_, and its number.
  struct BatchLine {
    std::size_t offset;
    std::size_t length;
    std::int64_t number;
  };
  // Consecutive lines of a batch, parsed on one thread.
  struct Piece {
    std::int64_t first = 0, last = 0;  // lines of batch_
    std::int64_t parsed = 0;           // lines parsed before an error
    std::string error;                 // what is wrong with the next line
    std::vector<std::string_view> fields;
  };
  // Writes the `columns` values of one line (trimmed, not blank) at
  // `values`, or says in piece.error what is wrong with the line.
  bool parse_values(std::string_view line, std::int64_t columns, double *values,
                    Piece &piece) const;
  // The first line that is not blank or a comment: names, or the first
  // sample, which sets the number of columns.
  bool take_first_line(std::string_view line, SampleChunk &chunk);
  // Parses batch_ into `chunk`, keeping the first bad line's error.
  void parse_batch(SampleChunk &chunk);

  std::istream &in_;
  std::string source_;
  std::int64_t line_limit_;
  // Bytes read and not yet taken, from text_[taken_]: the stream is read a
  // block at a time, never waiting for more than the line being read needs,
  // so that a chunk's rows go out before a slow source sends the next lines.
  std::string text_;
  std::size_t taken_ = 0;
  bool exhausted_ = false;
  std::vector<BatchLine> batch_;
  std::vector<Piece> pieces_;
  int threads_ = 1;
  std::size_t batch_bytes_;  // the most text of a batch, for threads_
  TaskRunner runner_;
  std::int64_t line_number_ = 0;
  std::int64_t columns_ = 0;  // 0 until the first line of values or names
  bool seen_content_ = false;
  std::optional<FormatError> pending_;
};

}  // namespace ovrin::formats

#endif
