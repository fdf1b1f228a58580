// System files: JSON (.json), FIS (.fis), FLL (.fll) and FCL (.fcl), read
// into the host typed list that the library takes.
#ifndef OVRIN_DESCRIPTION_SYSTEM_FILES_H
#define OVRIN_DESCRIPTION_SYSTEM_FILES_H

#include <optional>
#include <string>

#include "ovrin/host.h"

namespace ovrin::description {

enum class SystemFormat { Json, Fis, Fll, Fcl };

// The format a file name's extension names (case-insensitive), if any.
std::optional<SystemFormat> format_of_path(const std::string &path);
std::optional<SystemFormat> format_by_name(const std::string &name);  // "json", "fis", "fll", "fcl"

// "JSON", "FIS", "FLL", "FCL".
std::string format_label(SystemFormat format);

// Reads a system file, bounded by the system-file limit. Without a known
// extension the content decides: '{' starts JSON, '[' a FIS file, "Engine:"
// FLL, FUNCTION_BLOCK FCL. Throws formats::FormatError.
host::Value load_system(const std::string &path);

}  // namespace ovrin::description

#endif
