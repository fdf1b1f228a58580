/*
 * Looks a reader's limit up in the environment and falls back to the built-in default. Both limits
 * go through one parser, so a bad value is reported in the same way, and the variable is read anew
 * at each call.
 */
#include "formats/read_limits.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/format_error.h"
#include "formats/message_text.h"

namespace ovrin::formats {

namespace {

// Line numbers and sizes of the readers stay in the 32-bit range.
constexpr std::int64_t kLargestSetting = 2147483647;

std::int64_t setting(const char *variable, std::int64_t fallback) {
  const char *value = std::getenv(variable);
  // Set but empty counts as not set.
  if (value == nullptr || *value == '\0') return fallback;
  const std::string_view text(value);
  std::int64_t bytes = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), bytes);
  // from_chars stops at the first character that is no digit, so the check of end refuses 16M.
  if (ec != std::errc() || end != text.data() + text.size() || bytes < 1 ||
      bytes > kLargestSetting)
    throw FormatError(variable, 0, "",
                      "expected a number of bytes from 1 to " + std::to_string(kLargestSetting) +
                          ", found \"" + printable(text) + "\"");
  return bytes;
}

}  // namespace

std::int64_t system_file_bytes() {
  return setting(kSystemFileBytesVariable, kDefaultSystemFileBytes);
}

std::int64_t sample_line_bytes() {
  return setting(kSampleLineBytesVariable, kDefaultSampleLineBytes);
}

}  // namespace ovrin::formats
