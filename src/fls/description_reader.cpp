/*
 * Turns the host stack header into a model node and has the validator fill `out`.
 */
#include "fls/description_reader.h"

#include "model/description_validator.h"
#include "model/stack_description.h"

namespace ovrin::fls {

bool read_description(int *system, EncodedFls &out, ErrorSink &sink) {
  return model::validate_description(model::stack_node(system), out, sink);
}

}  // namespace ovrin::fls
