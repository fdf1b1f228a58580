// The flow shared by the host functions that evaluate a membership type:
// the thirteen named after a type, y = trimf(x, p), and y = mfeval(x, type, p).
#ifndef OVRIN_GATEWAY_MEMBERSHIP_GATEWAY_H
#define OVRIN_GATEWAY_MEMBERSHIP_GATEWAY_H

namespace ovrin::gateway {

// Where the type name comes from.
enum class TypeNameSource {
  FunctionName,  // the host function's own name; arguments (x, p)
  Argument,      // argument 2, a string; arguments (x, type, p)
};

// Checks the counts, fetches the arguments, refuses parameters that are not
// one row, creates the result (m x n grades, or m x 1 for the Takagi-Sugeno
// outputs), evaluates, and names the result as output 1 only on success.
// Always returns 0.
int evaluate_membership_call(const char *fname, TypeNameSource source);

}  // namespace ovrin::gateway

#endif
