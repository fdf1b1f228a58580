// A System from a description that the validator accepted.
#ifndef OVRIN_MODEL_SYSTEM_READER_H
#define OVRIN_MODEL_SYSTEM_READER_H

#include <string>
#include <variant>

#include "fls/encoded_fls.h"
#include "model/description_node.h"
#include "model/system.h"

namespace ovrin::model {

// Reads `description`, which `encoded` is the validator's encoding of. The
// codes and class parameters come from the encoding; names, ranges, terms
// and rules from the description: every term, also those no rule uses, so
// each must be a typed list with a known "type" and a real "par" (otherwise
// the reason is returned). A term's parameters are the ones the encoding
// reads (the first ones, column-major) when its "par" has the expected
// column count, and all of them otherwise. Names that are not one string
// are read as "".
std::variant<System, std::string> read_system(const Node &description,
                                              const fls::EncodedFls &encoded);

}  // namespace ovrin::model

#endif
