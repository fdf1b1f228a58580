// A System presented as description nodes, so that the one validator
// encodes it: the typed list a host would hold for it, field for field
// ("type", "SNorm", ..., "input", "output", "rule"), with the first name of
// each table for the chosen class or method.
#ifndef OVRIN_MODEL_SYSTEM_DESCRIPTION_H
#define OVRIN_MODEL_SYSTEM_DESCRIPTION_H

#include <cstdint>
#include <vector>

#include "model/description_node.h"
#include "model/system.h"

namespace ovrin::model {

class SystemDescription final : public DescriptionSource {
 public:
  // Keeps a reference to `system`, which must outlive the description and
  // stay unchanged; builds the rule matrix (may throw std::bad_alloc).
  explicit SystemDescription(const System &system);

  Node root() const;

  NodeKind kind(const NodeHandle &node) const override;
  std::optional<NodeHandle> field(const NodeHandle &typed_list, const char *name) const override;
  std::int32_t length(const NodeHandle &list) const override;
  NodeHandle item(const NodeHandle &list, std::int32_t position) const override;
  RealMatrixView real_matrix(const NodeHandle &node) const override;
  std::int64_t string_count(const NodeHandle &node) const override;
  NameText name(const NodeHandle &node) const override;
  std::string text(const NodeHandle &node) const override;

 private:
  const System &system_;
  // nrules x (nin + nout + 2), column-major: terms, connective, weight. No
  // columns when the rules disagree on their lengths (a rule matrix of the
  // wrong size).
  std::vector<double> rule_matrix_;
  std::int32_t rule_rows_ = 0;
  std::int32_t rule_cols_ = 0;
};

}  // namespace ovrin::model

#endif
