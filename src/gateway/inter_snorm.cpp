// y = snorm(x, class) or y = snorm(x, class, p).
#include "gateway/operator_gateway.h"
#include "operators/norms.h"
#include "operators/operator_classes.h"
#include "ovrin.h"

// Describes snorm to the shared operator flow: the routine, the name test, the refusal text and a
// one-column result. The name test reads the s-norm table, so it must match the routine's own
// selection.
extern "C" int inter_snorm(const char *fname) {
  using namespace ovrin;
  static constexpr gateway::OperatorGateway kGateway{
      operators::snorm_by_name,
      [](const char *class_name) {
        return gateway::selects_parametrised_class(class_name, operators::kSNormNames);
      },
      "This s-norm class need a row vector of parameters.",
      gateway::ResultShape::OneColumn,
  };
  return gateway::run_operator_gateway(fname, kGateway);
}
