// c = defuzzm(x, mu, method): x and mu columns of equal length.
#include <cstring>

#include "defuzz/defuzzify.h"
#include "foundation/error_sink.h"
#include "gateway/host_interface.h"
#include "ovrin.h"

// Checks the counts, fetches points, grades and method name, validates the shapes, then creates a
// 1 x 1 result that the defuzzifier writes in place. Each failed step returns at once, and the
// return value is 0 either way, so success shows only in the output table.
extern "C" int inter_defuzzm(const char *fname) {
  using namespace ovrin::host_blocks;
  const std::size_t fname_length = std::strlen(fname);
  const int three = 3, one = 1;
  if (checkrhs_(fname, &three, &three, fname_length) == 0) return 0;
  if (checklhs_(fname, &one, &one, fname_length) == 0) return 0;

  // All three arguments are fetched before their shapes are looked at.
  const int points_arg = 1, grades_arg = 2, method_arg = 3;
  int r1 = 0, c1 = 0, lx = 0;
  if (getrhsvar_(&points_arg, "d", &r1, &c1, &lx, 1) == 0) return 0;
  int r2 = 0, c2 = 0, lmu = 0;
  if (getrhsvar_(&grades_arg, "d", &r2, &c2, &lmu, 1) == 0) return 0;
  int r3 = 0, c3 = 0, lmethod = 0;
  if (getrhsvar_(&method_arg, "c", &r3, &c3, &lmethod, 1) == 0) return 0;

  // Row counts are compared first: a 5 x 2 and a 4 x 1 argument get the size message, not the
  // column one.
  if (r1 != r2) {
    Scierror(999, "%s", "Column vector must have the same size!");
    return 0;
  }
  if (c1 != 1 || c2 != 1) {
    Scierror(999, "%s", "The first two parameters must be a column vector");
    return 0;
  }

  const int result_var = 4;
  int lresult = 0;
  if (createvar_(&result_var, "d", &one, &one, &lresult, 1) == 0) return 0;
  // r1 serves as the length of both columns, since the checks above made them equal.
  if (ovrin::defuzz::defuzzify_by_name(cstk(lmethod), stk(lx), r1, stk(lmu), *stk(lresult),
                                       ovrin::host_error_sink()))
    name_output(1, result_var);
  return 0;
}
