// A system description seen as a tree of nodes, whatever holds it: the
// host's typed list on its stack, in-memory host values, a System, or a
// reader of another library above this one.
//
// A node is a source and a handle into it. The source answers the few
// questions the validator asks (kind, field by name, list length and item,
// real matrix, the first string) without allocating, so a description can
// be read inside a host call that must not throw.
#ifndef OVRIN_MODEL_DESCRIPTION_NODE_H
#define OVRIN_MODEL_DESCRIPTION_NODE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ovrin::model {

enum class NodeKind { RealMatrix, StringMatrix, List, TypedList, Other };

// A real matrix: rows x cols elements, column-major.
struct RealMatrixView {
  std::int32_t rows = 0;
  std::int32_t cols = 0;
  const double *data = nullptr;

  std::int64_t size() const { return std::int64_t{rows} * cols; }
  // First element in column-major order, 0 for a matrix without elements.
  double first_or_zero() const { return size() > 0 ? data[0] : 0.0; }
  std::span<const double> elements() const {
    return {data, size() > 0 ? static_cast<std::size_t>(size()) : 0};
  }
};

// Longest prefix of a name that is converted for matching. Every literal a
// name is compared with is at most nine characters long ("centroide"), and a
// literal only looks at as many leading characters as it has, so comparing a
// longer name on its first kNameChars characters selects exactly what the
// whole name would.
inline constexpr int kNameChars = 16;

// The text of a single string, cut to kNameChars characters and
// NUL-terminated.
struct NameText {
  std::array<char, kNameChars + 1> chars{};
  const char *c_str() const { return chars.data(); }
};

// Where a node is inside its source; what the fields mean is the source's.
struct NodeHandle {
  const void *pointer = nullptr;
  std::int64_t first = 0;
  std::int64_t second = 0;
  int tag = 0;
};

class DescriptionSource {
 public:
  virtual NodeKind kind(const NodeHandle &node) const = 0;
  // A typed list's field; nullopt when the list has no field of that name.
  virtual std::optional<NodeHandle> field(const NodeHandle &typed_list,
                                          const char *name) const = 0;
  // A list's entry count, and entry `position` (1 to the count).
  virtual std::int32_t length(const NodeHandle &list) const = 0;
  virtual NodeHandle item(const NodeHandle &list, std::int32_t position) const = 0;
  virtual RealMatrixView real_matrix(const NodeHandle &node) const = 0;
  // A string matrix's string count, and its first string: cut to
  // kNameChars, or whole.
  virtual std::int64_t string_count(const NodeHandle &node) const = 0;
  virtual NameText name(const NodeHandle &node) const = 0;
  virtual std::string text(const NodeHandle &node) const = 0;

 protected:
  ~DescriptionSource() = default;
};

class Node {
 public:
  Node(const DescriptionSource &source, NodeHandle handle) : source_(&source), handle_(handle) {}

  NodeKind kind() const { return source_->kind(handle_); }
  bool is_real_matrix() const { return kind() == NodeKind::RealMatrix; }
  bool is_list() const { return kind() == NodeKind::List; }
  bool is_typed_list() const { return kind() == NodeKind::TypedList; }
  // A string matrix holding exactly one string. A matrix of several strings
  // is not a name: the validator refuses it like any other non-string value.
  bool is_single_string() const {
    return kind() == NodeKind::StringMatrix && source_->string_count(handle_) == 1;
  }

  std::optional<Node> field(const char *name) const {
    const auto h = source_->field(handle_, name);
    if (!h) return std::nullopt;
    return Node(*source_, *h);
  }
  std::int32_t length() const { return source_->length(handle_); }
  Node item(std::int32_t position) const { return Node(*source_, source_->item(handle_, position)); }
  RealMatrixView real_matrix() const { return source_->real_matrix(handle_); }
  NameText name() const { return source_->name(handle_); }
  std::string text() const { return source_->text(handle_); }

 private:
  const DescriptionSource *source_;
  NodeHandle handle_;
};

}  // namespace ovrin::model

#endif
