// A failure text into a C caller's buffer: cut to fit, NUL-terminated, and
// nothing written for a null buffer or a capacity of 0 (ovrin_system.h).
#ifndef OVRIN_MODEL_CALLER_MESSAGE_H
#define OVRIN_MODEL_CALLER_MESSAGE_H

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace ovrin::model {

inline void tell_caller(std::string_view text, char *message, std::size_t capacity) {
  if (message == nullptr || capacity == 0) return;
  const std::size_t n = std::min(text.size(), capacity - 1);
  std::memcpy(message, text.data(), n);
  message[n] = '\0';
}

}  // namespace ovrin::model

#endif
