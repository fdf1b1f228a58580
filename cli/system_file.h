// System files: JSON (.json), FIS (.fis), FLL (.fll) and FCL (.fcl), read into the host typed list
// that the library takes and written back from it.
#ifndef OVRIN_CLI_SYSTEM_FILE_H
#define OVRIN_CLI_SYSTEM_FILE_H

#include <optional>
#include <string>

#include "ovrin/host.h"
#include "system_files.h"

namespace ovrin::cli {

// Reading (description/system_files.h): the command reads what a C caller
// of ovrin_system_from_file reads.
using description::format_by_name;
using description::format_label;
using description::format_of_path;
using description::load_system;
using description::SystemFormat;

// The text of a system in a format; `fallback_name` names a FIS system
// whose typed list has no name.
std::string system_text(const host::Value &system, SystemFormat format,
                        const std::string &fallback_name);

// The file name without its folders and extension ("examples/tipper.json"
// gives "tipper").
std::string stem_of(const std::string &path);

}  // namespace ovrin::cli

#endif
