// A description held in a tree of the caller's, seen through the callbacks
// of ovrin_description_source (ovrin_system.h): how readers above the
// library (host values, and through them the file formats) reach the one
// validator, whether they link the shared library or its static archive.
#ifndef OVRIN_MODEL_CALLBACK_DESCRIPTION_H
#define OVRIN_MODEL_CALLBACK_DESCRIPTION_H

#include <algorithm>
#include <string>

#include "model/description_node.h"
#include "ovrin_system.h"

namespace ovrin::model {

// Adapts the C callback table to DescriptionSource. Each query passes the table's context and the
// node's pointer on, so nodes hold no copy of the caller's data.
class CallbackSource final : public DescriptionSource {
 public:
  // Keeps a reference, so the callback table must outlive this source and the nodes made from it.
  explicit CallbackSource(const ovrin_description_source &c) : c_(c) {}

  // Only the pointer identifies a node here; the other handle fields stay 0.
  static NodeHandle handle(const void *node) { return NodeHandle{node, 0, 0, 0}; }
  Node node(const void *root) const { return Node(*this, handle(root)); }

  NodeKind kind(const NodeHandle &node) const override {
    switch (c_.kind(c_.context, node.pointer)) {
      case OVRIN_NODE_REAL_MATRIX: return NodeKind::RealMatrix;
      case OVRIN_NODE_STRING_MATRIX: return NodeKind::StringMatrix;
      case OVRIN_NODE_LIST: return NodeKind::List;
      case OVRIN_NODE_TYPED_LIST: return NodeKind::TypedList;
      // An unlisted code becomes Other, which fails every kind test in Node.
      default: return NodeKind::Other;
    }
  }
  std::optional<NodeHandle> field(const NodeHandle &node, const char *name) const override {
    // A null pointer is how the callback reports a missing field.
    const void *f = c_.field(c_.context, node.pointer, name);
    if (f == nullptr) return std::nullopt;
    return handle(f);
  }
  std::int32_t length(const NodeHandle &list) const override {
    return c_.length(c_.context, list.pointer);
  }
  NodeHandle item(const NodeHandle &list, std::int32_t position) const override {
    return handle(c_.item(c_.context, list.pointer, position));
  }
  RealMatrixView real_matrix(const NodeHandle &node) const override {
    // Starts as 0 x 0 with null data, so whatever the callback leaves unset reads as empty.
    RealMatrixView m;
    c_.real_matrix(c_.context, node.pointer, &m.rows, &m.cols, &m.data);
    return m;
  }
  std::int64_t string_count(const NodeHandle &node) const override {
    return c_.string_count(c_.context, node.pointer);
  }
  NameText name(const NodeHandle &node) const override {
    NameText name;
    const std::size_t length = c_.first_string(c_.context, node.pointer, name.chars.data(),
                                               static_cast<std::size_t>(kNameChars));
    // The returned length may exceed the capacity, as text() relies on. A length of 40 is cut to
    // index 16, the last of the 17 chars.
    name.chars[std::min<std::size_t>(length, kNameChars)] = '\0';
    return name;
  }
  std::string text(const NodeHandle &node) const override {
    // A first call with no buffer obtains the full length, and the second fills a string of that
    // size. Unlike name(), this can allocate.
    const std::size_t length = c_.first_string(c_.context, node.pointer, nullptr, 0);
    std::string text(length, '\0');
    if (length > 0) c_.first_string(c_.context, node.pointer, text.data(), length);
    return text;
  }

 private:
  const ovrin_description_source &c_;
};

}  // namespace ovrin::model

#endif
