// Read-only access to host variable headers: type words, list entries,
// typed-list fields, real matrices and single strings.
//
// Everything here goes through the host's own operations (MlistGetFieldNumber,
// listentry, cvstr_) and the header layout they share with us; nothing
// assumes how the host stores a value beyond that layout.
#ifndef OVRIN_FLS_HOST_READING_H
#define OVRIN_FLS_HOST_READING_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include <string>

#include "gateway/host_interface.h"
#include "model/description_node.h"

namespace ovrin::fls::host_reading {

inline bool is_real_matrix(const int *h) { return h[0] == host_blocks::kRealMatrix; }
inline bool is_string_matrix(const int *h) { return h[0] == host_blocks::kStringMatrix; }
inline bool is_list(const int *h) { return h[0] == host_blocks::kList; }
inline bool is_typed_list(const int *h) { return h[0] == host_blocks::kTypedList; }

// Number of entries of a list.
inline std::int32_t list_length(const int *h) { return h[1]; }

// Header of entry `position` (from 1) of a list.
inline int *list_item(int *h, std::int32_t position) { return listentry(h, position); }

// Header of a typed list's field, or nullptr when the field is absent.
inline int *field(int *typed_list, const char *name) {
  const int position = MlistGetFieldNumber(typed_list, name);
  return position < 1 ? nullptr : listentry(typed_list, position);
}

using RealMatrix = model::RealMatrixView;

inline RealMatrix real_matrix(int *h) {
  return RealMatrix{h[1], h[2], host_blocks::header_reals(h)};
}

// Strings of a string matrix.
inline std::int64_t string_count(const int *h) { return std::int64_t{h[1]} * h[2]; }

// A string matrix holding exactly one string. A matrix of several strings is
// not a name: the reader refuses it like any other non-string value.
inline bool is_single_string(const int *h) {
  return is_string_matrix(h) && string_count(h) == 1;
}

using model::kNameChars;
using model::NameText;

// The text of a single string, cut to kNameChars characters and
// NUL-terminated; the buffer is never written past.
inline NameText name_text(int *h) {
  NameText name;
  int n = std::clamp(h[5] - 1, 0, kNameChars);
  if (n > 0) {
    int job = 1;
    cvstr_(&n, h + 6, name.chars.data(), &job, static_cast<std::size_t>(n));
  }
  name.chars[static_cast<std::size_t>(n)] = '\0';
  return name;
}

// The whole text of the first string (of a string matrix that has one).
inline std::string whole_text(int *h) {
  int n = std::max(h[5] - 1, 0);
  std::string text(static_cast<std::size_t>(n), '\0');
  if (n > 0) {
    int job = 1;
    cvstr_(&n, h + 6, text.data(), &job, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace ovrin::fls::host_reading

#endif
