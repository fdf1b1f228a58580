// The one gateway behind every toolbox function in Scilab, and the entry
// point that addinter calls to register the names.
//
// A call of a library function runs the old host protocol inside a Scilab 6
// call: the arguments are laid out in the bridge's stack area, the function
// number and counts go to com_, libovrin_ runs the interface function, and
// the variables named in the output table become the Scilab outputs. A call
// that raised a message produces no output: the first message becomes the
// one Scilab error of the call.
#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge_functions.h"
#include "call_state.h"
#include "gateway/host_interface.h"
#include "library_call.h"
#include "scilab_messages.h"
#include "scilab_values.h"

extern "C" {
#include "api_scilab.h"
#include "c_gateway_prototype.h"
#include "addfunction.h"
}

namespace ovrin::bridge {
namespace {

using host::Value;
using host::core::Refusal;
using host::core::refusal_entry;
using host::core::refusal_text;

// Raises refusal `r` of the host core's table as the call's Scilab error.
template <typename... Args>
void refuse_in_scilab(Refusal r, Args... args) {
  raise_in_scilab(refusal_entry(r).number, refusal_text(r, args...));
}

const BridgeFunction *find_bridge_function(std::string_view name) {
  for (const auto &f : bridge_functions())
    if (f.name == name) return &f;
  return nullptr;
}

// Every argument, converted; false after raising the Scilab error. Sizes
// are charged against the work area before anything is copied, so an
// argument that cannot fit is refused at once; real matrices are left in
// Scilab's memory until they are laid out.
bool read_arguments(void *ctx, const char *fname, int count,
                    std::vector<ConvertedArgument> &args) {
  std::int64_t words_left = usable_words();
  for (int k = 1; k <= count; ++k) {
    int *address = nullptr;
    ConvertedArgument converted;
    converted.why = "it cannot be read";
    if (getVarAddressFromPosition(ctx, k, &address).iErr == 0)
      converted = read_scilab_argument(ctx, address, words_left);
    if (converted.does_not_fit) {
      refuse_in_scilab(Refusal::ArgumentDoesNotFit, fname, k);
      return false;
    }
    if (!converted.value && !converted.real) {
      refuse_in_scilab(Refusal::UnreadableArgument, fname, k, converted.why.c_str());
      return false;
    }
    args.push_back(std::move(converted));
  }
  return true;
}

void fail_call(Refusal r, const char *fname, int j) {
  end_call();
  refuse_in_scilab(r, fname, j);
}

int call_library(void *ctx, const char *fname, int number,
                 const std::vector<ConvertedArgument> &converted, int outputs) {
  const int inputs = static_cast<int>(converted.size());
  std::vector<CallArgument> args;
  for (const ConvertedArgument &a : converted)
    args.push_back({a.value ? &*a.value : nullptr, a.real.value_or(RealView{})});
  if (auto refusal = start_library_call(fname, number, args, outputs)) {
    raise_in_scilab(refusal_entry(Refusal::ArgumentDoesNotFit).number, *refusal);
    return 0;
  }
  if (const auto message = run_library_call()) {
    end_call();
    raise_in_scilab(message->number, message->text);
    return 0;
  }
  for (int j = 1; j <= outputs; ++j) {
    const int *h = named_real_output(j);
    if (h == nullptr) {
      fail_call(Refusal::OutputNotProduced, fname, j);
      return 0;
    }
    if (!create_scilab_real(ctx, inputs + j, h[1], h[2],
                            host_blocks::header_reals(const_cast<int *>(h)))) {
      fail_call(Refusal::OutputNotCreated, fname, j);
      return 0;
    }
    AssignOutputVariable(ctx, j) = inputs + j;
  }
  end_call();
  ReturnArguments(ctx);
  return 0;
}

bool counts_accepted(const char *fname, int given, int min, int max, Refusal one,
                     Refusal range) {
  if (given >= min && given <= max) return true;
  if (min == max)
    refuse_in_scilab(one, fname, min);
  else
    refuse_in_scilab(range, fname, min, max);
  return false;
}

int call_bridge_function(void *ctx, const char *fname, const BridgeFunction &f,
                         const std::vector<ConvertedArgument> &converted, int outputs) {
  std::vector<Value> args;
  for (const ConvertedArgument &a : converted) args.push_back(a.value ? *a.value : a.real->copy());
  const int inputs = static_cast<int>(args.size());
  // A bare call of a function that returns nothing asks for no output.
  const int given_outputs = std::max(f.min_outputs, outputs);
  if (!counts_accepted(fname, inputs, f.min_inputs, f.max_inputs, Refusal::InputCount,
                      Refusal::InputCountRange) ||
      !counts_accepted(fname, given_outputs, f.min_outputs, f.max_outputs, Refusal::OutputCount,
                       Refusal::OutputCountRange))
    return 0;
  BridgeOutcome outcome = f.run(fname, args);
  if (!outcome.error.empty()) {
    raise_in_scilab(outcome.error_number, outcome.error);
    return 0;
  }
  const int produced = std::min(given_outputs, static_cast<int>(outcome.outputs.size()));
  for (int j = 1; j <= produced; ++j) {
    if (!create_scilab_value(ctx, inputs + j, outcome.outputs[static_cast<std::size_t>(j - 1)])) {
      refuse_in_scilab(Refusal::OutputNotCreated, fname, j);
      return 0;
    }
    AssignOutputVariable(ctx, j) = inputs + j;
  }
  ReturnArguments(ctx);
  return 0;
}

int serve_call(char *fname, void *ctx) {
  const int inputs = nbInputArgument(ctx);
  const int outputs = std::max(1, nbOutputArgument(ctx));
  const auto number = library_function_number(fname);
  const BridgeFunction *bridge_function = number ? nullptr : find_bridge_function(fname);
  if (!number && bridge_function == nullptr) {
    refuse_in_scilab(Refusal::FunctionNotAvailable, fname);
    return 0;
  }
  if (outputs > host::core::kMaxOutputs || inputs > host::core::kMaxVariables / 2) {
    refuse_in_scilab(Refusal::TooManyArguments, fname);
    return 0;
  }
  std::vector<ConvertedArgument> args;
  if (!read_arguments(ctx, fname, inputs, args)) return 0;
  if (number) return call_library(ctx, fname, *number, args, outputs);
  return call_bridge_function(ctx, fname, *bridge_function, args, nbOutputArgument(ctx));
}

}  // namespace

// No exception may reach Scilab's C code: a copy that cannot be allocated
// ends the call with a Scilab error instead.
int toolbox_gateway(char *fname, void *ctx) {
  try {
    return serve_call(fname, ctx);
  } catch (const std::bad_alloc &) {
    end_call();
    refuse_in_scilab(Refusal::NotEnoughMemory, fname);
  } catch (const std::exception &e) {
    end_call();
    raise_in_scilab(host::core::kRefusalNumber, std::string(fname) + ": " + e.what());
  }
  return 0;
}

}  // namespace ovrin::bridge

// Called by addinter once per function name: every name is served by the
// same gateway, which tells them apart by the name it is called with.
extern "C" __attribute__((visibility("default"))) int ovrin_scilab_entry(wchar_t *name) {
  addCStackFunction(name, &ovrin::bridge::toolbox_gateway, L"ovrin");
  return 0;
}
