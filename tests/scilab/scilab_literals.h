// Host values written as Scilab source text, so that the expectations
// computed on the embedded host can be replayed in Scilab literally.
#ifndef OVRIN_TESTS_SCILAB_SCILAB_LITERALS_H
#define OVRIN_TESTS_SCILAB_SCILAB_LITERALS_H

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ovrin/host_value.h"

namespace ovrin::testing {

// A real in a form Scilab reads back to the same double (17 significant
// digits; the special values by name).
inline std::string scilab_real(double v) {
  if (std::isnan(v)) return "%nan";
  if (std::isinf(v)) return v > 0 ? "%inf" : "-%inf";
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// A Scilab string literal: both quote characters are doubled inside.
inline std::string scilab_string(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\'') out += c;
    out += c;
  }
  return out + "\"";
}

inline std::string scilab_literal(const host::Value &v);

inline std::string scilab_matrix(int rows, int cols, auto element) {
  if (rows == 0 || cols == 0) return "[]";
  std::string out = "[";
  for (int i = 0; i < rows; ++i) {
    if (i > 0) out += ";";
    for (int j = 0; j < cols; ++j) {
      if (j > 0) out += ",";
      out += element(static_cast<std::size_t>(j) * static_cast<std::size_t>(rows) +
                     static_cast<std::size_t>(i));
    }
  }
  return out + "]";
}

inline std::string scilab_items(const host::Value &v, std::size_t first) {
  std::string out;
  for (std::size_t i = first; i < v.items().size(); ++i) {
    if (i > first) out += ", ";
    out += scilab_literal(v.items()[i]);
  }
  return out;
}

// Values of other host types are written as a representative of the type.
inline std::string scilab_other(int type_word) {
  switch (type_word) {
    case 2: return "%s";
    case 4: return "%t";
    case 8: return "int32(1)";
    case 17: return "mlist([\"fls\"])";
    default: throw std::invalid_argument("no Scilab literal for type " + std::to_string(type_word));
  }
}

inline std::string scilab_literal(const host::Value &v) {
  switch (v.kind()) {
    case host::Value::Kind::Real: {
      const std::string re =
          scilab_matrix(v.rows(), v.cols(), [&](std::size_t k) { return scilab_real(v.reals()[k]); });
      if (!v.is_complex()) return re;
      const std::string im = scilab_matrix(v.rows(), v.cols(), [&](std::size_t k) {
        return scilab_real(k < v.imag().size() ? v.imag()[k] : 0.0);
      });
      return "complex(" + re + ", " + im + ")";
    }
    case host::Value::Kind::String:
      return scilab_matrix(v.rows(), v.cols(),
                           [&](std::size_t k) { return scilab_string(v.texts()[k]); });
    case host::Value::Kind::List:
      return "list(" + scilab_items(v, 0) + ")";
    case host::Value::Kind::TypedList:
      return "tlist(" + scilab_items(v, 0) + ")";
    case host::Value::Kind::Other:
      return scilab_other(v.type_word());
  }
  return "[]";
}

inline bool holds_complex(const host::Value &v) {
  if (v.is_complex()) return true;
  for (const auto &item : v.items())
    if (holds_complex(item)) return true;
  return false;
}

}  // namespace ovrin::testing

#endif
