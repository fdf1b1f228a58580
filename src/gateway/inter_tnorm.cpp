// y = tnorm(x, class) or y = tnorm(x, class, p).
#include "gateway/operator_gateway.h"
#include "operators/norms.h"
#include "operators/operator_classes.h"
#include "ovrin.h"

// Describes tnorm to the shared operator flow, giving an m x 1 result for m x n grades. The name
// test uses the t-norm table to decide whether a parameter row is demanded before the routine
// runs.
extern "C" int inter_tnorm(const char *fname) {
  using namespace ovrin;
  static constexpr gateway::OperatorGateway kGateway{
      operators::tnorm_by_name,
      [](const char *class_name) {
        return gateway::selects_parametrised_class(class_name, operators::kTNormNames);
      },
      "This t-norm class need a row vector of parameters.",
      gateway::ResultShape::OneColumn,
  };
  return gateway::run_operator_gateway(fname, kGateway);
}
