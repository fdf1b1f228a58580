// One system as generated C code, from its description (a typed list) and
// the library of whichever host runs the generation: flsencode judges the
// system, evalfls the resolution, mfeval and complement grade the Mamdani
// consequent sets. `ovrin codegen` and the Scilab toolbox's fls_codegen
// both generate through here.
#ifndef OVRIN_CODEGEN_SYSTEM_GENERATION_H
#define OVRIN_CODEGEN_SYSTEM_GENERATION_H

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "c_generator.h"
#include "library_access.h"
#include "ovrin/host_value.h"

namespace ovrin::codegen {

// Above this many points per output the generated loops stop being code
// anyone deploys; above this many grades in all (points times sets, over
// every output) the constant tables do.
inline constexpr std::int64_t kMaxResolution = 10000000;
inline constexpr std::int64_t kMaxTableGrades = 10000000;

// An option of the request that the generator cannot take: which one, and
// why, in words that follow the option's name.
class RequestError : public std::invalid_argument {
 public:
  enum class Option { Function, Resolution, Tables };
  RequestError(Option option, const std::string &problem)
      : std::invalid_argument(problem), option_(option) {}
  Option option() const { return option_; }

 private:
  Option option_;
};

struct CodegenRequest {
  std::string source;    // where the system comes from, for the banner
  std::string function;  // the entry's name: a C identifier
  std::string header;    // the header's file name, as the source includes it; empty: none
  // Points per output, as evalfls reads its third argument (one for every
  // output, or one per output); none: evalfls's 1001.
  std::optional<host::Value> resolution;
  bool constant_tables = false;  // Mamdani: the sets' grades as constant arrays
};

bool is_c_identifier(const std::string &name);

// A path's last component, as the banner names the source and the source
// includes its header.
std::string base_name(const std::string &path);

// Throws LibraryRefusal with flsencode's message for a system the library
// refuses and with evalfls's for a resolution it refuses, RequestError for
// an option beyond the generator's bounds.
GeneratedCode generate_system(LibraryAccess &library, const host::Value &description,
                              const CodegenRequest &request);

}  // namespace ovrin::codegen

#endif
