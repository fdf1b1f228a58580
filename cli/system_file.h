// System files: JSON (.json), FIS (.fis), FLL (.fll) and FCL (.fcl), read into the host typed list
// that the library takes and written back from it.
#ifndef OVRIN_CLI_SYSTEM_FILE_H
#define OVRIN_CLI_SYSTEM_FILE_H

#include <optional>
#include <string>

#include "ovrin/host.h"

namespace ovrin::cli {

enum class SystemFormat { Json, Fis, Fll, Fcl };

// The format a file name's extension names (case-insensitive), if any.
std::optional<SystemFormat> format_of_path(const std::string &path);
std::optional<SystemFormat> format_by_name(const std::string &name);  // "json", "fis", "fll", "fcl"

// "JSON", "FIS", "FLL", "FCL".
std::string format_label(SystemFormat format);

// Reads a system file. Without a known extension the content decides: '{'
// starts JSON, '[' a FIS file, "Engine:" FLL, FUNCTION_BLOCK FCL. Throws formats::FormatError.
host::Value load_system(const std::string &path);

// The text of a system in a format; `fallback_name` names a FIS system
// whose typed list has no name.
std::string system_text(const host::Value &system, SystemFormat format,
                        const std::string &fallback_name);

// The file name without its folders and extension ("examples/tipper.json"
// gives "tipper").
std::string stem_of(const std::string &path);

}  // namespace ovrin::cli

#endif
