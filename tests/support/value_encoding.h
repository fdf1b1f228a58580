// Host values encoded through the in-process API (the description
// adapter's callbacks and the one validator), and the System they hold.
#ifndef OVRIN_TESTS_SUPPORT_VALUE_ENCODING_H
#define OVRIN_TESTS_SUPPORT_VALUE_ENCODING_H

#include <stdexcept>
#include <string>
#include <variant>

#include "model/callback_description.h"
#include "model/encoded_system.h"
#include "model/system_reader.h"
#include "ovrin/host.h"
#include "value_description.h"

namespace ovrin::testing {

inline model::Encoding encode_value(const host::Value &description) {
  const model::CallbackSource values(description::value_source());
  return model::encode(values.node(&description));
}

// The System of a description that encodes.
inline model::System system_of(const host::Value &description) {
  const model::CallbackSource values(description::value_source());
  const model::Node root = values.node(&description);
  const model::Encoding e = model::encode(root);
  if (!e.ok()) throw std::runtime_error("does not encode: " + e.message);
  auto s = model::read_system(root, e.system->arrays());
  if (auto *why = std::get_if<std::string>(&s)) throw std::runtime_error(*why);
  return std::get<model::System>(std::move(s));
}

}  // namespace ovrin::testing

#endif
