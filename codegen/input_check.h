// What flsencode guarantees and the generator relies on, checked so that a
// system from elsewhere cannot make the generator read outside its arrays.
#ifndef OVRIN_CODEGEN_INPUT_CHECK_H
#define OVRIN_CODEGEN_INPUT_CHECK_H

#include "codegen_system.h"

namespace ovrin::codegen {

// Throws std::invalid_argument naming what does not hold.
void check_input(const CodegenSystem &system, const CodegenOptions &options);

}  // namespace ovrin::codegen

#endif
