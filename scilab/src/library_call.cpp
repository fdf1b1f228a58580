/*
 * Carries one library call from arguments to results: start_library_call opens the call and lays
 * the arguments out, run_library_call runs the interface function, and named_real_output finds the
 * results in the area. A successful start leaves the call open, so the caller ends it with
 * end_call, after copying the results it needs.
 */
#include "library_call.h"

#include "gateway/gateway_table.h"
#include "gateway/host_interface.h"
#include "ovrin/host_core/layout.h"
#include "ovrin/host_core/refusals.h"
#include "ovrin.h"

namespace ovrin::bridge {

std::optional<int> library_function_number(std::string_view name) {
  for (int k = 1; k <= gateway::kFunctionCount; ++k)
    if (const auto row = gateway::gateway_row(k); row && name == row->name) return k;
  return std::nullopt;
}

std::optional<std::string> start_library_call(const std::string &fname, int number,
                                              const std::vector<CallArgument> &args, int outputs) {
  const int inputs = static_cast<int>(args.size());
  // Has to come before the reservations, which draw on the area it sets up for this call.
  begin_call(fname, number, inputs, outputs);
  for (int k = 1; k <= inputs; ++k) {
    const CallArgument &a = args[static_cast<std::size_t>(k - 1)];
    const std::int64_t words = a.value != nullptr
                                   ? host::core::words_needed(*a.value)
                                   : host::core::real_matrix_words(a.real.rows, a.real.cols);
    const std::int64_t offset = host::core::reserve_variable(k, words);
    if (offset < 0) {
      // Closed here, so a caller that gets a text back has no call left to end.
      end_call();
      return host::core::refusal_text(host::core::Refusal::ArgumentDoesNotFit, fname.c_str(), k);
    }
    if (a.value != nullptr)
      host::core::lay_out(*a.value, stack_ + offset);
    else
      host::core::lay_out_real(stack_ + offset, a.real.rows, a.real.cols, a.real.data);
  }
  return std::nullopt;
}

std::optional<std::string> start_library_call(const std::string &fname, int number,
                                              const std::vector<host::Value> &args, int outputs) {
  std::vector<CallArgument> given;
  given.reserve(args.size());
  // Only addresses are stored. They stay valid because args outlives the call below, which lays
  // the values out before it returns.
  for (const host::Value &v : args) given.push_back({&v, {}});
  return start_library_call(fname, number, given, outputs);
}

std::optional<RaisedMessage> run_library_call() {
  libovrin_();
  if (call_messages().empty()) return std::nullopt;
  // Returned as a copy, because end_call clears the list.
  return call_messages().front();
}

const int *named_real_output(int j) {
  if (j < 1 || j > host::core::kMaxOutputs) return nullptr;  // beyond the output table
  const int *h = host::core::variable_header(host_blocks::named_output(j));
  return (h != nullptr && h[0] == host_blocks::kRealMatrix) ? h : nullptr;
}

}  // namespace ovrin::bridge
