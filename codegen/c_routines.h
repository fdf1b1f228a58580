// The C text of the small routines generated code calls: one per membership
// shape, the system's complement and its two norms. Each repeats, in C, the
// library routine's operations in the library's order, so that the same
// compiler settings give the same bits.
#ifndef OVRIN_CODEGEN_C_ROUTINES_H
#define OVRIN_CODEGEN_C_ROUTINES_H

#include <array>
#include <set>
#include <string>

namespace ovrin::codegen {

// Whether a class's step can fail (a zero denominator); a failing step is
// generated as `int NAME(double a, double b, double *out)`, the others as
// `double NAME(double a, double b)` (complement: one operand).
bool tnorm_can_fail(int tnorm_class);
bool snorm_can_fail(int snorm_class);
bool complement_can_fail(int complement_class);

// The routines one generated file needs, named PREFIX_<routine>.
class RoutineSet {
 public:
  explicit RoutineSet(std::string prefix) : prefix_(std::move(prefix)) {}

  // PREFIX_<shape name>(double v, const double *p) for type codes 1..11.
  std::string shape(int type);
  std::string tnorm() { return use("tnorm"); }
  std::string snorm() { return use("snorm"); }
  std::string complement() { return use("complement"); }

  // Every routine used, in a fixed order. codes and params: the system's
  // fls_codes and fls_params, for the operator classes and parameters.
  std::string text(const std::array<int, 7> &codes, const std::array<double, 3> &params) const;

 private:
  std::string use(const std::string &routine);
  std::string routine_text(const std::array<int, 7> &codes, const std::array<double, 3> &params) const;

  std::string prefix_;
  std::set<std::string> used_;
};

}  // namespace ovrin::codegen

#endif
