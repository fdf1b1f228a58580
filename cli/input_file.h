// Files the command reads: opened with a message that says why not (system
// files are read, bounded, by formats/text_file.h).
#ifndef OVRIN_CLI_INPUT_FILE_H
#define OVRIN_CLI_INPUT_FILE_H

#include <cstdint>
#include <fstream>
#include <string>

namespace ovrin::cli {

// Opens `path` for reading. Throws formats::FormatError naming the path: a
// folder, a missing or unreadable file.
void open_input(const std::string &path, std::ifstream &in);

}  // namespace ovrin::cli

#endif
