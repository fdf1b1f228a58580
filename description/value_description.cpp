/*
 * Lets a reader that knows only opaque nodes walk a tree of host values. Each callback casts its
 * node back to a Value and answers one question about it, and kSource bundles them into the table
 * that encode_value passes on together with the root. The nodes are borrowed, so the tree must
 * outlive the call.
 */
#include "value_description.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace ovrin::description {
namespace {

using host::Value;

const Value &value(const void *node) { return *static_cast<const Value *>(node); }

int kind(void *, const void *node) {
  switch (value(node).kind()) {
    // A complex matrix is reported as OTHER, since real_matrix would hand out its real parts
    // alone.
    case Value::Kind::Real: return value(node).is_complex() ? OVRIN_NODE_OTHER : OVRIN_NODE_REAL_MATRIX;
    case Value::Kind::String: return OVRIN_NODE_STRING_MATRIX;
    case Value::Kind::List: return OVRIN_NODE_LIST;
    case Value::Kind::TypedList: return OVRIN_NODE_TYPED_LIST;
    case Value::Kind::Other: return OVRIN_NODE_OTHER;
  }
  return OVRIN_NODE_OTHER;
}

const void *field(void *, const void *node, const char *name) { return value(node).field(name); }

// A typed list's entries count its header, as on the host stack.
int32_t length(void *, const void *node) {
  const std::size_t n = value(node).items().size();
  return static_cast<int32_t>(std::min<std::size_t>(n, std::numeric_limits<int32_t>::max()));
}

const void *item(void *, const void *node, int32_t position) {
  // Positions count from 1, so position 1 is items()[0]; the caller must stay within length().
  return &value(node).items()[static_cast<std::size_t>(position - 1)];
}

void real_matrix(void *, const void *node, int32_t *rows, int32_t *cols, const double **data) {
  const Value &v = value(node);
  *rows = v.rows();
  *cols = v.cols();
  *data = v.reals().data();
}

int64_t string_count(void *, const void *node) {
  return static_cast<int64_t>(value(node).texts().size());
}

size_t first_string(void *, const void *node, char *text, size_t capacity) {
  const auto &texts = value(node).texts();
  if (texts.empty()) return 0;
  const std::string &s = texts.front();
  // Copies at most capacity bytes, adds no terminating zero and returns the full size: "centroid"
  // with capacity 4 copies "cent" and returns 8.
  if (text != nullptr) std::memcpy(text, s.data(), std::min(s.size(), capacity));
  return s.size();
}

const ovrin_description_source kSource{nullptr,     &kind,         &field,       &length, &item,
                                       &real_matrix, &string_count, &first_string};

}  // namespace

const ovrin_description_source &value_source() { return kSource; }

SystemHandle encode_value(const host::Value &description, std::string &message) {
  char text[512] = {};
  SystemHandle handle(ovrin_system_from_description(&kSource, &description, text, sizeof text));
  // The caller's message is touched on failure alone; after a success it keeps its old content.
  if (!handle) message = text;
  return handle;
}

}  // namespace ovrin::description
