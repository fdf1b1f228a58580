// System files: JSON (.json) and FIS (.fis), read into the host typed list
// that the library takes.
#ifndef OVRIN_DESCRIPTION_SYSTEM_FILES_H
#define OVRIN_DESCRIPTION_SYSTEM_FILES_H

#include <optional>
#include <string>

#include "ovrin/host.h"

namespace ovrin::description {

enum class SystemFormat { Json, Fis };

// The format a file name's extension names (case-insensitive), if any.
std::optional<SystemFormat> format_of_path(const std::string &path);
std::optional<SystemFormat> format_by_name(const std::string &name);  // "json", "fis"

// Reads a system file. Without a known extension the content decides: '{'
// starts JSON, '[' a FIS file. Throws formats::FormatError.
host::Value load_system(const std::string &path);

}  // namespace ovrin::description

#endif
