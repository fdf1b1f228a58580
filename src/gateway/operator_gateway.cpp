/*
 * Runs one operator call from a description supplied by the caller. The class name, fetched before
 * anything is created, decides the branch: without a parameter the result is variable 3, with one
 * it is variable 4, after the parameter row. Both branches create the result, let the routine fill
 * it in place, and meet at the end, where the output is named only if the routine succeeded.
 */
#include "gateway/operator_gateway.h"

#include <cstring>

#include "gateway/host_interface.h"

namespace ovrin::gateway {

int run_operator_gateway(const char *fname, const OperatorGateway &op) {
  using namespace ovrin::host_blocks;
  const std::size_t fname_length = std::strlen(fname);
  const int min_in = 2, max_in = 3, one = 1;
  if (checkrhs_(fname, &min_in, &max_in, fname_length) == 0) return 0;
  if (checklhs_(fname, &one, &one, fname_length) == 0) return 0;

  const int grades_arg = 1, class_arg = 2, parameter_arg = 3;
  int m = 0, n = 0, lx = 0;
  if (getrhsvar_(&grades_arg, "d", &m, &n, &lx, 1) == 0) return 0;
  int name_rows = 0, name_cols = 0, lname = 0;
  if (getrhsvar_(&class_arg, "c", &name_rows, &name_cols, &lname, 1) == 0) return 0;
  const char *class_name = cstk(lname);

  const int result_cols = op.shape == ResultShape::SameAsGrades ? n : 1;
  bool ok = false;
  int result_var = 0;
  if (!op.needs_parameter(class_name)) {
    // A third argument, when given, is not read.
    result_var = 3;
    int ly = 0;
    if (createvar_(&result_var, "d", &m, &result_cols, &ly, 1) == 0) return 0;
    // Gives the routine a valid address to go with the parameter count of 0.
    const double no_parameter = 0.0;
    ok = op.routine(class_name, stk(lx), m, n, &no_parameter, 0, stk(ly), host_error_sink());
  } else {
    // pm starts at 0, so a call with two arguments skips the fetch and is refused by the row test
    // below.
    int pm = 0, pn = 0, lp = 0;
    if (arguments_given() == 3 &&
        getrhsvar_(&parameter_arg, "d", &pm, &pn, &lp, 1) == 0)
      return 0;
    // Missing, empty or a column of several values: not one row.
    if (pm != 1) {
      Scierror(999, "%s", op.missing_parameter_message);
      return 0;
    }
    result_var = 4;
    int ly = 0;
    if (createvar_(&result_var, "d", &m, &result_cols, &ly, 1) == 0) return 0;
    // The routine checks that the row holds exactly one parameter.
    ok = op.routine(class_name, stk(lx), m, n, stk(lp), pn, stk(ly), host_error_sink());
  }
  if (ok) name_output(1, result_var);
  return 0;
}

}  // namespace ovrin::gateway
