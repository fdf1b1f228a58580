/*
 * Reads a whole file into memory under a byte limit and reports failures as FormatError. System
 * files and system texts already in memory are held to the same limit, system_file_bytes(), and
 * share one message when they exceed it.
 */
#include "formats/text_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "formats/format_error.h"
#include "formats/read_limits.h"

namespace ovrin::formats {

namespace {

FormatError too_large(const std::string &path, std::int64_t limit_bytes,
                      std::string_view limit_variable) {
  return FormatError(path, 0, "",
                     "holds more than " + std::to_string(limit_bytes) + " bytes (the limit; " +
                         std::string(limit_variable) + " raises it)");
}

}  // namespace

std::string read_text_file(const std::string &path, std::int64_t limit_bytes,
                           std::string_view limit_variable) {
  std::error_code ec;
  // With the error code a failed query does not throw; it counts as no folder, and opening the
  // path then decides.
  if (std::filesystem::is_directory(path, ec)) throw FormatError(path, 0, "", "is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FormatError(path, 0, "", "cannot be opened");
  // Read in blocks up to one byte past the limit: a device or a pipe has no
  // size to ask for beforehand.
  std::string text;
  std::vector<char> block(std::size_t{1} << 16);
  try {
    while (in) {
      in.read(block.data(), static_cast<std::streamsize>(block.size()));
      // The last read usually comes up short and fails the stream, yet gcount() still tells how
      // many bytes arrived.
      text.append(block.data(), static_cast<std::size_t>(in.gcount()));
      // Checked after each block, so text outgrows the limit by at most 65536 bytes; exactly
      // limit_bytes is accepted.
      if (static_cast<std::int64_t>(text.size()) > limit_bytes)
        throw too_large(path, limit_bytes, limit_variable);
    }
  } catch (const std::ios_base::failure &) {
    throw FormatError(path, 0, "", "cannot be read");
  }
  // The loop also ends at the end of the file, which sets eofbit and failbit; badbit marks a real
  // read error.
  if (in.bad()) throw FormatError(path, 0, "", "cannot be read");
  return text;
}

std::string read_system_text(const std::string &path) {
  return read_text_file(path, system_file_bytes(), kSystemFileBytesVariable);
}

void check_system_text_size(std::string_view text, const std::string &source_name) {
  const std::int64_t limit = system_file_bytes();
  if (static_cast<std::int64_t>(text.size()) > limit)
    throw too_large(source_name, limit, kSystemFileBytesVariable);
}

}  // namespace ovrin::formats
