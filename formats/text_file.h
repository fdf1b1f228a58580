// A whole text file read into memory, no larger than a limit: what the
// system readers take (a device such as /dev/zero, a folder or a file too
// large is refused before its text fills the memory).
#ifndef OVRIN_FORMATS_TEXT_FILE_H
#define OVRIN_FORMATS_TEXT_FILE_H

#include <cstdint>
#include <string>
#include <string_view>

namespace ovrin::formats {

// The text of `path`, at most `limit_bytes` of it. Throws FormatError naming
// the file when it cannot be opened or read, is a folder, or holds more;
// the message of the last names `limit_variable` (the setting to raise).
std::string read_text_file(const std::string &path, std::int64_t limit_bytes,
                           std::string_view limit_variable);

// A system file, bounded by system_file_bytes().
std::string read_system_text(const std::string &path);

// Refuses a text already in memory above system_file_bytes(), as
// read_system_text would have.
void check_system_text_size(std::string_view text, const std::string &source_name);

}  // namespace ovrin::formats

#endif
