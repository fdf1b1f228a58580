/*
 * Evaluates a membership type for both call forms through one path. The source of the type name
 * picks a layout of argument positions, and the steps after that read positions from the layout.
 * Arguments stay on the host's stack and are reached by index, and the result is written straight
 * into a variable created there. A refused step returns before any output is named.
 */
#include "gateway/membership_gateway.h"

#include <cstring>

#include "foundation/error_sink.h"
#include "gateway/host_interface.h"
#include "membership/membership_types.h"
#include "membership/mf_dispatch.h"

namespace ovrin::gateway {
namespace {

constexpr const char *kRowVectorMessage = "This member function need a row vector parameters.";

struct CallLayout {
  int arguments;       // exactly this many inputs
  int name_argument;   // 0 when the function's name is the type name
  int parameters_argument;
  int result_variable;
};

// The result variable is one past the last argument: 2 arguments give 3, and 3 arguments give 4.
constexpr CallLayout layout_of(TypeNameSource source) {
  return source == TypeNameSource::FunctionName ? CallLayout{2, 0, 2, 3}
                                                : CallLayout{3, 2, 3, 4};
}

// The && stops at a refused argument count, so the result count is then not checked and cannot
// raise a second message.
bool counts_accepted(const char *fname, int arguments) {
  const std::size_t length = std::strlen(fname);
  const int one = 1;
  return checkrhs_(fname, &arguments, &arguments, length) != 0 &&
         checklhs_(fname, &one, &one, length) != 0;
}

bool fetch_reals(int k, int &rows, int &cols, int &index) {
  return getrhsvar_(&k, "d", &rows, &cols, &index, 1) != 0;
}

// The Takagi-Sugeno outputs give one value per sample row.
bool one_value_per_row(const char *type_name) {
  // An unknown name yields false, so its result is created with n columns and evaluate_by_name
  // still receives the name.
  const auto type = membership::mf_type_by_name(type_name);
  return type.has_value() && !membership::is_shape(*type);
}

}  // namespace

int evaluate_membership_call(const char *fname, TypeNameSource source) {
  using host_blocks::cstk;
  using host_blocks::stk;
  const CallLayout layout = layout_of(source);

  if (!counts_accepted(fname, layout.arguments)) return 0;

  int m = 0, n = 0, points = 0;
  if (!fetch_reals(1, m, n, points)) return 0;

  const char *type_name = fname;
  // Position 0 means no name argument, since host arguments count from 1; fname then remains the
  // type name.
  if (layout.name_argument != 0) {
    int length = 0, unused = 0, text = 0;
    if (getrhsvar_(&layout.name_argument, "c", &length, &unused, &text, 1) == 0) return 0;
    type_name = cstk(text);
  }

  int pm = 0, pn = 0, parameters = 0;
  if (!fetch_reals(layout.parameters_argument, pm, pn, parameters)) return 0;

  // Tested before the parameter count, so a column is refused even when its
  // length would be right.
  if (pm != 1) {
    Scierror(999, "%s", kRowVectorMessage);
    return 0;
  }

  // The width must be settled before createvar_, which fixes the result's size: 4 x 2 points give
  // 4 x 2 grades for a shape, 4 x 1 otherwise.
  const int result_cols = one_value_per_row(type_name) ? 1 : n;
  int result = 0;
  if (createvar_(&layout.result_variable, "d", &m, &result_cols, &result, 1) == 0) return 0;

  const bool ok = membership::evaluate_by_name(type_name, stk(points), m, n, stk(parameters),
                                               pn, stk(result), host_error_sink());
  if (ok) host_blocks::name_output(1, layout.result_variable);
  return 0;
}

}  // namespace ovrin::gateway
