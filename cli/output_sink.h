// Where a command's text goes: standard output, or a file that takes its
// place only when the command has written all of it (see ReplacingFile), so
// that a failed command leaves the file as it was, or absent.
#ifndef OVRIN_CLI_OUTPUT_SINK_H
#define OVRIN_CLI_OUTPUT_SINK_H

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "formats/replacing_file.h"

namespace ovrin::cli {

// Whether a command line's output path names standard output.
inline bool is_standard_output(const std::string &path) { return path.empty() || path == "-"; }

class OutputSink {
 public:
  // `path` empty or "-": `standard_output`.
  OutputSink(std::string path, std::ostream &standard_output);

  // Throw FileError when the text cannot be written.
  void write(std::string_view text);
  // Hands what was written to the terminal now (a file waits for finish).
  void flush();
  // Puts the file in place (created even when nothing was written).
  void finish();

 private:
  bool to_standard_output() const { return is_standard_output(path_); }
  void check_standard_output();

  std::string path_;
  std::ostream &standard_output_;
  std::unique_ptr<formats::ReplacingFile> file_;
};

}  // namespace ovrin::cli

#endif
