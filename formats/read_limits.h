// The sizes a reader accepts from a file before it takes memory for it. A
// system file is read whole, so its size is bounded; a sample file is read
// a line at a time, so the length of one line is. Both are settings: the
// environment variables below raise or lower them for one run.
#ifndef OVRIN_FORMATS_READ_LIMITS_H
#define OVRIN_FORMATS_READ_LIMITS_H

#include <cstdint>

namespace ovrin::formats {

// A system file (JSON or FIS) of at most this many bytes; a system takes a
// few tens of times its text in memory while it is read.
inline constexpr std::int64_t kDefaultSystemFileBytes = std::int64_t{16} << 20;
inline constexpr const char *kSystemFileBytesVariable = "OVRIN_SYSTEM_FILE_BYTES";

// One line of a sample file of at most this many bytes (about 40,000
// values written in full).
inline constexpr std::int64_t kDefaultSampleLineBytes = std::int64_t{1} << 20;
inline constexpr const char *kSampleLineBytesVariable = "OVRIN_SAMPLE_LINE_BYTES";

// JSON objects and arrays nested at most this deep; a system needs six.
inline constexpr int kJsonDepthLimit = 64;

// The limit in force: the variable's value when set, else the default.
// Throws FormatError naming the variable when it is set to anything but a
// whole number of bytes from 1 to 2^31 - 1.
std::int64_t system_file_bytes();
std::int64_t sample_line_bytes();

}  // namespace ovrin::formats

#endif
