/*
 * Turns a type name or code into one call of a membership routine. Both entry points first resolve
 * the selector to an MfType, then fetch the matching function pointer and pass the caller's arrays
 * and sink straight through. The by-name path also compares the supplied parameter count with the
 * type's requirement, before any parameter is read. Selection and count failures go to the sink as
 * direct messages, while the routines raise coded errors of their own.
 */
#include "membership/mf_dispatch.h"

#include "membership/shapes.h"
#include "membership/sugeno_outputs.h"

namespace ovrin::membership {
namespace {

// One case per enumerator, all sharing the MembershipRoutine signature; a new type needs a case
// here as well as in parameter_count and parameter_count_message.
MembershipRoutine routine_of(MfType type) {
  switch (type) {
    case MfType::Trimf: return trimf;
    case MfType::Trapmf: return trapmf;
    case MfType::Gaussmf: return gaussmf;
    case MfType::Gauss2mf: return gauss2mf;
    case MfType::Sigmf: return sigmf;
    case MfType::Psigmf: return psigmf;
    case MfType::Dsigmf: return dsigmf;
    case MfType::Gbellmf: return gbellmf;
    case MfType::Pimf: return pimf;
    case MfType::Smf: return smf;
    case MfType::Zmf: return zmf;
    case MfType::Constant: return constant_output;
    case MfType::Linear: return linear_output;
  }
  // Not reached for a type that came from mf_type_by_code or mf_type_by_name, so callers use the
  // result without a null test.
  return nullptr;
}

// Parameters a by-name call must hold; linear takes one per input column plus
// the constant term. Counted in 64 bits, as the column count is.
std::int64_t required_parameters(MfType type, std::int64_t columns) {
  // Handled apart because parameter_count takes an int column count; three columns need four
  // parameters. The other types ignore the columns, so 0 serves below.
  if (type == MfType::Linear) return columns + 1;
  return parameter_count(type, 0);
}

}  // namespace

std::string_view parameter_count_message(MfType type) {
  switch (type) {
    case MfType::Trimf: return "trimf need 3 parameters in a row vector.";
    case MfType::Trapmf: return "trapmf need 4 parameters in a row vector.";
    case MfType::Gaussmf: return "gaussmf need 2 parameters in a row vector.";
    case MfType::Gauss2mf: return "gauss2mf need 4 parameters in a row vector.";
    case MfType::Sigmf: return "sigmf need 2 parameters in a row vector.";
    case MfType::Psigmf: return "psigmf need 4 parameters in a row vector.";
    case MfType::Dsigmf: return "dsigmf need 4 parameters in a row vector.";
    case MfType::Gbellmf: return "gbellmf need 3 parameters in a row vector.";
    case MfType::Pimf: return "pimf need 4 parameters in a row vector.";
    case MfType::Smf: return "smf need 2 parameters in a row vector.";
    case MfType::Zmf: return "zmf need 2 parameters in a row vector.";
    case MfType::Constant: return "constant need 1 parameters in a row vector.";
    case MfType::Linear: return "incorrect number of parameters.";
  }
  return kUnknownMfTypeMessage;
}

bool evaluate_by_code(int code, const double *x, std::int64_t m, std::int64_t n,
                      const double *p, double *y, ErrorSink &sink) {
  const auto type = mf_type_by_code(code);
  if (!type) {
    sink.direct(kUnknownMfTypeMessage);
    return false;
  }
  // The result is the routine's own: a gaussmf of width 0 is found by code but still returns
  // false.
  return routine_of(*type)(x, m, n, p, y, sink);
}

bool evaluate_by_name(const char *name, const double *x, std::int64_t m, std::int64_t n,
                      const double *p, std::int64_t np, double *y, ErrorSink &sink) {
  const auto type = mf_type_by_name(name);
  if (!type) {
    sink.direct(kUnknownMfTypeMessage);
    return false;
  }
  // The count must match exactly, so surplus parameters are refused too: trimf with four values
  // fails.
  if (np != required_parameters(*type, n)) {
    sink.direct(parameter_count_message(*type));
    return false;
  }
  return routine_of(*type)(x, m, n, p, y, sink);
}

}  // namespace ovrin::membership
