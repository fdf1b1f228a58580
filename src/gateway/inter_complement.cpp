// y = complement(x, class) or y = complement(x, class, p).
#include "gateway/operator_gateway.h"
#include "operators/complement.h"
#include "operators/operator_classes.h"
#include "ovrin.h"

// Describes complement to the shared operator flow, which does all the argument handling. Unlike
// the two norms, its result keeps the column count of the grades. The lambda captures nothing, so
// it converts to a plain function pointer.
extern "C" int inter_complement(const char *fname) {
  using namespace ovrin;
  static constexpr gateway::OperatorGateway kGateway{
      operators::complement_by_name,
      [](const char *class_name) {
        return gateway::selects_parametrised_class(class_name, operators::kComplementNames);
      },
      "This complement class need a row vector of parameters.",
      gateway::ResultShape::SameAsGrades,
  };
  return gateway::run_operator_gateway(fname, kGateway);
}
