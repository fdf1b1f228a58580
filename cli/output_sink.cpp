#include "output_sink.h"

#include <utility>

#include "commands.h"

namespace ovrin::cli {

OutputSink::OutputSink(std::string path, std::ostream &standard_output)
    : path_(std::move(path)), standard_output_(standard_output) {}

std::ostream &OutputSink::stream() {
  if (to_standard_output()) return standard_output_;
  if (!opened_) {
    file_.open(path_, std::ios::binary | std::ios::trunc);
    opened_ = true;
    check();
  }
  return file_;
}

void OutputSink::check() {
  if (to_standard_output()) {
    if (!standard_output_) throw FileError("standard output: cannot be written");
  } else if (!file_) {
    throw FileError(path_ + ": cannot be written");
  }
}

void OutputSink::write(std::string_view text) {
  stream().write(text.data(), static_cast<std::streamsize>(text.size()));
  check();
}

void OutputSink::flush() {
  stream().flush();
  check();
}

void OutputSink::finish() {
  flush();
  if (!to_standard_output()) {
    file_.close();
    check();
  }
}

}  // namespace ovrin::cli
