// A file written beside its final place and renamed into it only when all
// of it has been written, so that a failed write (a full disk, a size
// limit, an error of the caller) leaves what was there before untouched.
#ifndef OVRIN_FORMATS_REPLACING_FILE_H
#define OVRIN_FORMATS_REPLACING_FILE_H

#include <stdexcept>
#include <string>
#include <string_view>

namespace ovrin::formats {

// A file that cannot be written: its path, "cannot be written" and why.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ReplacingFile {
 public:
  // Creates the temporary file in the folder of `path` (of the file a
  // symbolic link names). A path that names a device or a pipe is written
  // in place: there is nothing to replace. Throws FileError.
  explicit ReplacingFile(const std::string &path);
  ReplacingFile(const ReplacingFile &) = delete;
  ReplacingFile &operator=(const ReplacingFile &) = delete;
  // Removes the temporary file unless it was committed.
  ~ReplacingFile();

  void write(std::string_view text);  // throws FileError
  // Closes the file and renames it to `path`, with the mode of the file it
  // replaces (a new file gets the usual 0666 less the umask).
  void commit();

 private:
  [[noreturn]] void fail(const std::string &what);
  void discard();

  std::string path_;       // as given, for messages
  std::string target_;     // where the file ends up
  std::string temporary_;  // empty when writing in place
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace ovrin::formats

#endif
