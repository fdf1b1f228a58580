/*
 * Answers description-node queries from a variable header on the host's stack. Each method takes
 * the header pointer back out of the handle and passes it to a host_reading routine, and every
 * child header found that way is wrapped as a new handle. No results are kept between calls, so
 * all nodes can share one constant source object.
 */
#include "model/stack_description.h"

#include "fls/host_reading.h"

namespace ovrin::model {
namespace {

namespace hr = fls::host_reading;

int *header_of(const NodeHandle &node) {
  // The handle stores its pointer as const void, so the const is cast away to recover the int
  // pointer that handle_of put in.
  return static_cast<int *>(const_cast<void *>(node.pointer));
}

NodeHandle handle_of(int *header) { return NodeHandle{header, 0, 0, 0}; }

class StackSource final : public DescriptionSource {
 public:
  NodeKind kind(const NodeHandle &node) const override {
    const int *h = header_of(node);
    if (hr::is_real_matrix(h)) return NodeKind::RealMatrix;
    if (hr::is_string_matrix(h)) return NodeKind::StringMatrix;
    if (hr::is_list(h)) return NodeKind::List;
    if (hr::is_typed_list(h)) return NodeKind::TypedList;
    return NodeKind::Other;
  }
  std::optional<NodeHandle> field(const NodeHandle &typed_list, const char *name) const override {
    int *h = hr::field(header_of(typed_list), name);
    // A null header becomes an empty optional here, so an absent field never turns into a handle
    // around null.
    if (h == nullptr) return std::nullopt;
    return handle_of(h);
  }
  std::int32_t length(const NodeHandle &list) const override {
    return hr::list_length(header_of(list));
  }
  NodeHandle item(const NodeHandle &list, std::int32_t position) const override {
    return handle_of(hr::list_item(header_of(list), position));
  }
  RealMatrixView real_matrix(const NodeHandle &node) const override {
    return hr::real_matrix(header_of(node));
  }
  std::int64_t string_count(const NodeHandle &node) const override {
    return hr::string_count(header_of(node));
  }
  NameText name(const NodeHandle &node) const override { return hr::name_text(header_of(node)); }
  std::string text(const NodeHandle &node) const override {
    return hr::whole_text(header_of(node));
  }
};

const StackSource kStack;  // stateless

}  // namespace

Node stack_node(int *header) { return Node(kStack, handle_of(header)); }

}  // namespace ovrin::model
