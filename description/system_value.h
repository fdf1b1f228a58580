// Between a typed System and the host value (typed list) that the file
// readers and writers and the host functions take: the same fields, in the
// same order, that the system's description nodes present
// (model/system_description.h), with the first name of each table for the
// chosen class or method, and names read back through the same tables.
#ifndef OVRIN_DESCRIPTION_SYSTEM_VALUE_H
#define OVRIN_DESCRIPTION_SYSTEM_VALUE_H

#include "model/system.h"
#include "ovrin/host.h"

namespace ovrin::description {

host::Value system_value(const model::System &system);

// The System a host value describes. Meant for a description that the
// library accepted (encode it first for the library's own message): what it
// does not understand is refused with std::invalid_argument naming the
// field. Parameters are read whole, rule entries truncated as the library
// truncates them.
model::System system_of_value(const host::Value &description);

}  // namespace ovrin::description

#endif
