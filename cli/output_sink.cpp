/*
 * Sends a command's text either to the caller's stream or to a ReplacingFile opened on first use,
 * and finish ends both: a flush for the stream, a commit for the file.
 */
#include "output_sink.h"

#include <utility>

#include "commands.h"

namespace ovrin::cli {

OutputSink::OutputSink(std::string path, std::ostream &standard_output)
    : path_(std::move(path)), standard_output_(standard_output) {}

void OutputSink::check_standard_output() {
  if (!standard_output_) throw FileError("standard output: cannot be written");
}

void OutputSink::write(std::string_view text) {
  if (to_standard_output()) {
    standard_output_.write(text.data(), static_cast<std::streamsize>(text.size()));
    check_standard_output();
    return;
  }
  if (!file_) file_ = std::make_unique<formats::ReplacingFile>(path_);
  file_->write(text);
}

void OutputSink::flush() {
  if (!to_standard_output()) return;
  standard_output_.flush();
  check_standard_output();
}

void OutputSink::finish() {
  if (to_standard_output()) {
    flush();
    return;
  }
  // A command that wrote nothing has no file_ yet, so it is opened here to give commit something
  // to put in place.
  if (!file_) file_ = std::make_unique<formats::ReplacingFile>(path_);
  file_->commit();
}

}  // namespace ovrin::cli
