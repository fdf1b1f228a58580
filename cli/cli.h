// The ovrin command: evaluates, encodes, checks, converts and plots fuzzy
// systems stored in files, through the embedded host and the library's own
// host functions.
#ifndef OVRIN_CLI_CLI_H
#define OVRIN_CLI_CLI_H

#include <iosfwd>
#include <string>
#include <vector>

#include "ovrin/host.h"

namespace ovrin::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the library refused, or a file is bad
inline constexpr int kExitUsage = 2;    // the command line is wrong

// Runs one command line (without the program name) against the library
// entered at `entry`. Results go to `out` (or the file named by -o), and only
// when the command succeeds; messages go to `err`.
int run(const std::vector<std::string> &args, host::EntryPoint entry, std::istream &in,
        std::ostream &out, std::ostream &err);

}  // namespace ovrin::cli

#endif
