// The embedded host's in-memory values (host::Value) as a system
// description, so that the library's one validator reads them: a typed
// list built in a test, or read by the JSON and FIS readers.
//
// This sits above libovrin, beside formats/, because host values are the
// embedded host's types and the library knows no host; it reaches the
// validator through ovrin_system_from_description, which libovrin exports.
#ifndef OVRIN_DESCRIPTION_VALUE_DESCRIPTION_H
#define OVRIN_DESCRIPTION_VALUE_DESCRIPTION_H

#include <memory>
#include <string>

#include "ovrin/host.h"
#include "ovrin_system.h"

namespace ovrin::description {

// The callbacks over host values: a node is a const host::Value *; no
// context.
const ovrin_description_source &value_source();

struct SystemFree {
  void operator()(ovrin_system *s) const { ovrin_system_free(s); }
};
using SystemHandle = std::unique_ptr<ovrin_system, SystemFree>;

// Encodes `description` as flsencode would; on failure an empty handle and
// flsencode's message in `message`.
SystemHandle encode_value(const host::Value &description, std::string &message);

}  // namespace ovrin::description

#endif
