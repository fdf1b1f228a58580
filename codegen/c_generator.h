// Writes a system as one self-contained C99 source and its header: the
// entry NAME(inputs, outputs) and NAME_firing(inputs, strengths), computing
// per sample what evalfls computes, in evalfls's operation order.
#ifndef OVRIN_CODEGEN_C_GENERATOR_H
#define OVRIN_CODEGEN_C_GENERATOR_H

#include <set>
#include <string>

#include "codegen_system.h"

namespace ovrin::codegen {

struct GeneratedCode {
  std::string source;  // includes the header when options.header is set
  std::string header;  // the declarations; the source repeats them without a header
  std::set<int> codes;  // the failure codes this system can return
};

// options.function must be a C identifier (the command checks it). Throws
// std::invalid_argument when the arrays do not match the counts, a code is
// not one flsencode writes, or a Mamdani system lacks a resolution of at
// least 1 per output (or a table of that many grades per concluding rule).
GeneratedCode generate_c(const CodegenSystem &system, const CodegenOptions &options);

// The prefix of a generated file's macros: the function name upper-cased.
std::string macro_prefix(const std::string &function);

// The compiler settings under which the generated code gives evalfls's bits.
extern const char *const kRequiredFlags;

}  // namespace ovrin::codegen

#endif
