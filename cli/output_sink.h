// Where a command's text goes: standard output, or a file that is created
// only when the first text is written (or when the command ends), so that
// a command failing before it writes anything leaves no file behind.
#ifndef OVRIN_CLI_OUTPUT_SINK_H
#define OVRIN_CLI_OUTPUT_SINK_H

#include <fstream>
#include <ostream>
#include <string>
#include <string_view>

namespace ovrin::cli {

class OutputSink {
 public:
  // `path` empty or "-": `standard_output`.
  OutputSink(std::string path, std::ostream &standard_output);

  void write(std::string_view text);
  // Hands what was written to the file or the terminal now. Throws
  // FileError when it cannot be written.
  void flush();
  // Creates the file when nothing was written, flushes and closes it.
  void finish();

 private:
  std::ostream &stream();
  void check();
  bool to_standard_output() const { return path_.empty() || path_ == "-"; }

  std::string path_;
  std::ostream &standard_output_;
  std::ofstream file_;
  bool opened_ = false;
};

}  // namespace ovrin::cli

#endif
