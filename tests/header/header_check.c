/*
 * Compiled, never run: the public headers must be self-contained, survive a
 * second inclusion and build without a warning as C99 and as C++, with calls
 * written the way C and Fortran callers write them (every argument by
 * address, the hidden name length last).
 */
#include "ovrin.h"
#include "ovrin.h"
#include "ovrin/host_c.h"
#include "ovrin/host_c.h"
#include "ovrin_system.h"
#include "ovrin_system.h"
#if defined(__cplusplus) && __cplusplus >= 202002L
#include "ovrin/host.h"
#include "ovrin/host.h"
#endif

int header_check(void);

int header_check(void) {
  const double x[3] = {0.0, 0.5, 1.0};
  const double p[3] = {0.0, 1.0, 2.0};
  double y[3] = {0.0, 0.0, 0.0};
  double crisp = 0.0;
  int m = 3, n = 1, np = 3, code = 1, ierr = 0, flag = 1, count = 1;
  ovrin_host_entry entry = libovrin_;
  ovrin_host_value *args[1];
  ovrin_system *system;
  char why[64];
  int64_t rows = 0, cols = 0;

  trimf_(x, &m, &n, p, y, &ierr);
  linear_(x, &m, &n, p, y, &ierr);
  mfeval_("trimf", x, &m, &n, p, &np, y, &ierr, sizeof "trimf" - 1);
  mfeval2_(&code, x, &m, &n, p, y, &ierr);
  complement_("one", x, &m, &n, p, &np, y, &ierr, 3);
  ctnorm_("min", x, &n, &m, p, &np, y, &ierr, 3);
  csnorm2_(&code, x, &n, &m, p, y, &ierr);
  defuzzm_("centroide", x, &m, y, &crisp, &ierr, 9);
  uinival_(y, &m, &crisp);
  dolinspa_(&x[0], &x[2], &m, y);
  smfeval_(&flag, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, y, &count,
           &code, &count, y, &count, y, &count);

  system = ovrin_system_from_arrays(p, p, p, p, p, p, p, 1, 1, 1, why, sizeof why);
  if (system == NULL) system = ovrin_system_from_file("system.json", why, sizeof why);
  if (system == NULL) system = ovrin_system_from_description(NULL, NULL, NULL, 0);
  ierr += ovrin_system_evaluate(system, x, 3, 1, p, 1, 0, y, NULL, why, sizeof why);
  ierr += ovrin_system_array(system, 0, &rows, &cols, NULL) + ovrin_system_type(system);
  rows += ovrin_system_inputs(system) + ovrin_system_outputs(system) + ovrin_system_rules(system);
  ovrin_system_free(system);

  args[0] = ovrin_host_real(1, 3, p);
  ovrin_host_free_result(ovrin_host_call(entry, "trimf", 1, args, 1));
  ovrin_host_free_value(args[0]);
  return ierr + isgn_(&code) + ovrinerr_(&code) + ovrin_doerror(code) +
         ovrin_host_message_count();
}
