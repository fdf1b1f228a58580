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
  if (S_ISDIR(st.st_mode)) throw formats::FormatError(path, 0, "", "is a folder, not a file");
  in.open(path, std::ios::binary);
  if (!in) throw formats::FormatError(path, 0, "", "cannot be opened");
}

std::string read_whole_file(const std::string &path, std::int64_t limit) {
  std::ifstream in;
  open_input(path, in);
  std::string text;
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    const auto n = static_cast<std::size_t>(in.gcount());
    if (static_cast<std::int64_t>(text.size() + n) > limit)
      throw formats::FormatError(path, 0, "",
                                 "larger than the " + std::to_string(limit >> 20) +
                                     " MiB a system file may hold");
    text.append(buffer, n);
  }
  if (in.bad()) throw formats::FormatError(path, 0, "", "cannot be read");
  return text;
}

}  // namespace ovrin::cli
