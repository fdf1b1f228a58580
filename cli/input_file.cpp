/*
 * Checks a path with stat, then opens it in binary, each failure becoming a FormatError that names
 * the path.
 */
#include "input_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "formats/format_error.h"

namespace ovrin::cli {

void open_input(const std::string &path, std::ifstream &in) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0)
    throw formats::FormatError(path, 0, "", std::string("cannot be opened: ") + std::strerror(errno));
  // Opening a folder as a stream can succeed on Linux, so it is refused first.
  if (S_ISDIR(st.st_mode)) throw formats::FormatError(path, 0, "", "is a folder, not a file");
  in.open(path, std::ios::binary);
  if (!in) throw formats::FormatError(path, 0, "", "cannot be opened");
}


}  // namespace ovrin::cli
