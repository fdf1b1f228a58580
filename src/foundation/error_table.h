// The error-code table: every numbered failure and its fixed message.
#ifndef OVRIN_FOUNDATION_ERROR_TABLE_H
#define OVRIN_FOUNDATION_ERROR_TABLE_H

#include <string>

namespace ovrin {

// Named codes used by the library's own callers.
enum ErrorCode : int {
  kInternalError = 0,
  kBadStructure = 1,
  kNoMemory = 999,
};

// The message of `code` (the fallback text for codes not in the table),
// with the build's contact address after the two "mailto:" texts.
std::string error_message(int code);

}  // namespace ovrin

#endif
