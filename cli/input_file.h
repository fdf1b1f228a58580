// Files the command reads: opened with a message that says why not, and a
// system file read whole only up to a size that no real system reaches.
#ifndef OVRIN_CLI_INPUT_FILE_H
#define OVRIN_CLI_INPUT_FILE_H

#include <cstdint>
#include <fstream>
#include <string>

namespace ovrin::cli {

// Largest system file read (64 MiB): an endless device such as /dev/zero
// is refused at this size instead of filling the memory.
inline constexpr std::int64_t kMaxSystemFileBytes = std::int64_t{64} << 20;

// Opens `path` for reading. Throws formats::FormatError naming the path: a
// folder, a missing or unreadable file.
void open_input(const std::string &path, std::ifstream &in);

// The whole text of `path`, at most `limit` bytes (FormatError beyond).
std::string read_whole_file(const std::string &path, std::int64_t limit = kMaxSystemFileBytes);

}  // namespace ovrin::cli

#endif
