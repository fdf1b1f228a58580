// The generator's input from host values, whichever host made them: a
// system description (the typed list of a JSON or FIS file, or of a Scilab
// session) and the seven arrays flsencode returned for it. Tables of
// consequent grades are computed by the host functions mfeval and
// complement, so they hold the library's own grades.
#ifndef OVRIN_CODEGEN_HOST_SYSTEM_H
#define OVRIN_CODEGEN_HOST_SYSTEM_H

#include <functional>
#include <string>
#include <vector>

#include "codegen_system.h"
#include "library_access.h"
#include "ovrin/host_value.h"

namespace ovrin::codegen {

// `encoded`: flsencode's seven results for `description`, which it accepted.
CodegenSystem codegen_system(const host::Value &description, const std::vector<host::Value> &encoded,
                             const std::string &source);

// The grades of every Mamdani consequent at its output's points
// ([output * nrules + rule]; empty entries for rules that do not conclude;
// nothing for a Takagi-Sugeno system).
// A failure of mfeval or complement becomes the entry's failure code; a
// message the generator has no code for throws std::runtime_error.
// A host function call by name, with one result.
using HostCall = std::function<LibraryAnswer(const std::string &name, std::vector<host::Value> args)>;

std::vector<ConsequentTable> consequent_tables(const HostCall &call, const CodegenSystem &system,
                                               const std::vector<std::int32_t> &resolution);

}  // namespace ovrin::codegen

#endif
