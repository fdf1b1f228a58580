// A C++ program built with find_package(ovrin): direct calls of the numeric
// routines, and a host function called through the embedded host's C++ API.
// Exits 0 when every result is the expected one.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ovrin.h"
#include "ovrin/host.h"

namespace {

int failures = 0;

void expect_near(const char *what, double got, double want) {
  if (!(std::fabs(got - want) <= 1e-12)) {
    std::printf("FAIL %s: got %.17g, expected %.17g\n", what, got, want);
    ++failures;
  }
}

void direct_calls() {
  // s-norm "max" (code 5) of the row [0.2 0.5 0.9].
  const std::vector<double> row{0.2, 0.5, 0.9};
  const int code = 5, m = 1, n = 3;
  const double no_parameter = 0.0;
  double y = 0.0;
  int ierr = -1;
  csnorm2_(&code, row.data(), &m, &n, &no_parameter, &y, &ierr);
  expect_near("csnorm2 max", y, 0.9);

  // Sugeno complement, lambda = 1, in place: 0.5 becomes 1/3.
  double grade = 0.5;
  const double lambda = 1.0;
  const int one = 1;
  const std::string name = "sugeno";
  complement_(name.c_str(), &grade, &one, &one, &lambda, &one, &grade, &ierr, name.size());
  expect_near("complement sugeno", grade, 1.0 / 3.0);

  // A failing direct call leaves its one message with the embedded host.
  const int unknown = 5;
  double crisp = 0.0;
  defuzzm2_(&unknown, row.data(), &n, row.data(), &crisp, &ierr);
  const auto messages = ovrin::host::take_messages();
  if (ierr != 1 || messages.size() != 1 || messages[0].text != "Unknow method.") {
    std::printf("FAIL defuzzm2 code 5: ierr %d, %zu messages\n", ierr, messages.size());
    ++failures;
  }
}

void host_call() {
  using ovrin::host::Value;
  ovrin::host::Host host(&libovrin_);
  const auto r = host.call("trimf", {Value::column({0.0, 0.5, 1.0}), Value::row({0.0, 1.0, 2.0})});
  if (!r.ok() || r.output().rows() != 3) {
    std::printf("FAIL host call trimf: %s\n",
                r.messages.empty() ? "bad output" : r.messages[0].text.c_str());
    ++failures;
    return;
  }
  expect_near("trimf at 0", r.output().at(0), 0.0);
  expect_near("trimf at 0.5", r.output().at(1), 0.5);
  expect_near("trimf at 1", r.output().at(2), 1.0);
}

}  // namespace

int main() {
  direct_calls();
  host_call();
  if (failures == 0) std::printf("CMake consumer: all results as expected\n");
  return failures == 0 ? 0 : 1;
}
