// Every refusal a host raises itself, with the text and number a Scilab
// user sees. Both hosts run this table (tests/host on the embedded host,
// tests/scilab on the bridge) and must give these words exactly.
#ifndef OVRIN_TESTS_HOST_REFUSAL_CASES_H
#define OVRIN_TESTS_HOST_REFUSAL_CASES_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gateway/host_interface.h"
#include "ovrin/host_value.h"

namespace ovrin::testing::refusal_cases {

using host::Value;

// Pairs one call on a host with the single refusal it must produce, number and text together. A
// runner limits the work area to work_area words, then calls function with args and nout. Where
// probe is set, the runner installs it as the entry point, so the refusal comes from a direct
// getrhsvar_ or createvar_ call. table() fills its rows by position, so reordering the fields here
// changes what the rows mean.
struct RefusalCase {
  const char *what;
  std::string function;          // the host function called
  std::vector<Value> args;
  int nout = 1;
  std::int64_t work_area = 0;    // words the call may use (0: all)
  // Rows that go through the library pass {}, and the runner tests for that emptiness to choose
  // the entry point.
  std::function<void()> probe;   // runs instead of the library function when set
  // The embedded host's test does not look at this flag and runs such rows like the rest.
  bool gateway_only = false;     // in Scilab refused by the bridge's gateway
  // In the table, 77 goes with a wrong input count, 78 with a wrong output count and 999 with
  // everything else.
  int number = 999;
  std::string text;
};

// Used to fill the work area, so the length matters and the values do not. n must not be negative:
// the cast to size_t would turn it into a huge length.
inline Value ones(int n) {
  return Value::real(n, 1, std::vector<double>(static_cast<std::size_t>(n), 1.0));
}

inline std::vector<RefusalCase> table() {
  const Value x = Value::column({0.2, 0.4});
  const Value p = Value::row({0, 1, 2});
  // Probes capture these by value, so the addresses they pass on stay valid after table() has
  // returned; mutable lets them hand out their copies as writable.
  int rows = 0, cols = 0, l = 0;
  // Under a limit of 600 words, 1000 values already fail as argument 1, while 400 get in and the
  // 400 x 1 result no longer fits beside them.
  return {
      {"input count", "trimf", {x}, 1, 0, {}, false, 77,
       "trimf: Wrong number of input argument(s): 2 expected."},
      {"input count range", "tnorm", {x, Value::string("min"), x, x}, 1, 0, {}, false, 77,
       "tnorm: Wrong number of input argument(s): 2 to 3 expected."},
      {"output count", "trimf", {x, p}, 2, 0, {}, false, 78,
       "trimf: Wrong number of output argument(s): 1 expected."},
      {"output count range", "evalfls", {x, x}, 3, 0, {}, false, 78,
       "evalfls: Wrong number of output argument(s): 1 to 2 expected."},
      {"real matrix expected", "trimf", {Value::string("x"), p}, 1, 0, {}, false, 999,
       "trimf: Wrong type for input argument #1: A real matrix expected."},
      {"single string expected", "complement", {x, Value::scalar(1)}, 1, 0, {}, false, 999,
       "complement: Wrong type for input argument #2: A single string expected."},
      {"argument does not fit", "trimf", {ones(1000), p}, 1, 600, {}, false, 999,
       "trimf: Not enough room in the toolbox work area for input argument #1."},
      {"result does not fit", "trimf", {ones(400), p}, 1, 600, {}, false, 999,
       "trimf: Not enough room in the toolbox work area for a 400 x 1 result."},
      {"text does not fit", "mfeval", {ones(587), Value::string("trimf"), p}, 1, 600, {}, false,
       999, "mfeval: Not enough room in the toolbox work area for input argument #2."},
      {"missing argument", "trimf", {x}, 1, 0,
       [=]() mutable {
         // The row passes one argument, so position 2 is the first one missing.
         const int k = 2;
         getrhsvar_(&k, "d", &rows, &cols, &l, 1);
       },
       false, 999, "trimf: Input argument #2 is missing."},
      {"argument of an unknown kind", "trimf", {x}, 1, 0,
       [=]() mutable {
         // Argument 1 is present, which leaves the type letter as the reason for the refusal.
         const int k = 1;
         getrhsvar_(&k, "i", &rows, &cols, &l, 1);
       },
       false, 999, "trimf: getrhsvar_: unsupported type \"i\"."},
      {"result of an unknown kind", "trimf", {x}, 1, 0,
       [=]() mutable {
         const int k = 2, r = 1, c = 1;
         createvar_(&k, "c", &r, &c, &l, 1);
       },
       false, 999, "trimf: createvar_: unsupported type \"c\"."},
      {"impossible result", "trimf", {x}, 1, 0,
       [=]() mutable {
         // The position, rows and columns are three different numbers, so a message that swaps
         // them cannot match "#3 of -1 x 2".
         const int k = 3, r = -1, c = 2;
         createvar_(&k, "d", &r, &c, &l, 1);
       },
       false, 999, "trimf: cannot create variable #3 of -1 x 2."},
      {"more results than the output table", "trimf", {x, p}, 33, 0, {}, true, 999,
       "trimf: too many arguments."},
      {"complex argument", "trimf", {Value::complex(1, 2, {1, 2}, {0, 1}), p}, 1, 0, {}, true, 999,
       "trimf: Wrong type for input argument #1: complex values are not supported."},
  };
}

}  // namespace ovrin::testing::refusal_cases

#endif
