// The one interface function behind the host functions complement, tnorm
// and snorm: y = op(x, class) or y = op(x, class, p).
//
// They differ only in the routine called, the class names that take a
// parameter, the message for a missing parameter row and the result shape.
#ifndef OVRIN_GATEWAY_OPERATOR_GATEWAY_H
#define OVRIN_GATEWAY_OPERATOR_GATEWAY_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/error_sink.h"
#include "foundation/name_match.h"

namespace ovrin::gateway {

// An operator selected by class name (complement_by_name, tnorm_by_name, ...).
using OperatorByName = bool (*)(const char *name, const double *x, std::int64_t m,
                                std::int64_t n, const double *p, std::int64_t np, double *y,
                                ErrorSink &sink);

enum class ResultShape { SameAsGrades, OneColumn };

struct OperatorGateway {
  OperatorByName routine;
  // True for the names for which the routine selects a class with a parameter.
  bool (*needs_parameter)(const char *class_name);
  const char *missing_parameter_message;
  ResultShape shape;
};

// Runs one host call of the operator; always 0, success shows only in the
// output table.
int run_operator_gateway(const char *fname, const OperatorGateway &op);

// Whether `name` selects, in `table`, a class that takes a parameter: the
// same prefix rule as the routine's own selection.
template <class Class, std::size_t N>
bool selects_parametrised_class(const char *name,
                                const std::array<NamedEntry<Class>, N> &table) {
  const auto selected = select_by_name<Class>(name, table);
  return selected && takes_parameter(*selected);
}

}  // namespace ovrin::gateway

#endif
