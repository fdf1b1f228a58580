// A malformed system file: names the file, the line and the field. Readers
// quote the file's own text in `what` through printable() (message_text.h),
// which also cuts a long quotation; the whole message is made safe once more
// here, so that no reader can put a terminal's control bytes in one.
#ifndef OVRIN_FORMATS_FORMAT_ERROR_H
#define OVRIN_FORMATS_FORMAT_ERROR_H

#include <stdexcept>
#include <string>

#include "formats/message_text.h"

namespace ovrin::formats {

class FormatError : public std::runtime_error {
 public:
  // A message longer than this (quotations included) is cut.
  static constexpr std::size_t kLongestMessage = 4096;

  FormatError(std::string file, int line, std::string field, const std::string &what)
      : std::runtime_error(describe(file, line, field, what)),
        file_(std::move(file)),
        line_(line),
        field_(std::move(field)) {}

  const std::string &file() const { return file_; }
  int line() const { return line_; }  // 0 when unknown
  const std::string &field() const { return field_; }

 private:
  static std::string describe(const std::string &file, int line, const std::string &field,
                              const std::string &what) {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line);
    // A field may be a key read from the file: quoted safe for a terminal.
    if (!field.empty()) s += ": field \"" + printable(field) + "\"";
    return s + ": " + printable(what, kLongestMessage);
  }

  std::string file_;
  int line_;
  std::string field_;
};

}  // namespace ovrin::formats

#endif
