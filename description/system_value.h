// A typed System as the host value (typed list) that the file writers and
// the host functions take: the same fields, in the same order, that the
// system's description nodes present (model/system_description.h), with the
// first name of each table for the chosen class or method.
#ifndef OVRIN_DESCRIPTION_SYSTEM_VALUE_H
#define OVRIN_DESCRIPTION_SYSTEM_VALUE_H

#include "model/system.h"
#include "ovrin/host.h"

namespace ovrin::description {

host::Value system_value(const model::System &system);

}  // namespace ovrin::description

#endif
