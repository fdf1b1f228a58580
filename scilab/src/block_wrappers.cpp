// The routines the simulator calls for the toolbox's blocks: each runs the
// library's block routine, then shows what it raised. Block routines run
// outside any host call, so their messages wait in the bridge until here.
//
// The operator blocks keep going after a failure (the routine leaves flag
// alone): their message is shown as a warning, once per distinct message
// and simulation. The fuzzy-system block stops the simulation (flag -999):
// its message becomes the simulator's error text, so the user reads the
// library's words instead of a bare "Simulation problem"; or, when its
// dialog says so, it holds a chosen value on its outputs and goes on.
#include <dlfcn.h>

#include <algorithm>
#include <new>
#include <optional>
#include <span>
#include <set>
#include <string>

#include "blocks/block_parameters.h"
#include "call_state.h"
#include "fls_block_options.h"
#include "ovrin.h"
#include "scilab_messages.h"

namespace ovrin::bridge {
namespace {

constexpr int kInitialisation = 4;
constexpr int kFailed = -999;

using BlockRoutine = void (*)(OVRIN_BLOCK_ARGS);
using CoserrorFunction = void (*)(const char *, ...);

// The messages shown during the current simulation. A simulation starts
// with the initialisation calls of its blocks, which follow one another.
struct ShownMessages {
  std::set<std::string> texts;
  int last_flag = 0;
};

ShownMessages &shown() {
  static ShownMessages s;
  return s;
}

void note_flag(int flag) {
  ShownMessages &s = shown();
  if (flag == kInitialisation && s.last_flag != kInitialisation) s.texts.clear();
  s.last_flag = flag;
}

// The simulator's error routine, found at run time: the toolbox loads
// before the simulator's libraries and must not depend on them.
CoserrorFunction simulator_coserror() {
  if (void *fn = dlsym(RTLD_DEFAULT, "Coserror")) return reinterpret_cast<CoserrorFunction>(fn);
  for (const char *library : {"libsciscicos.so.6", "libsciscicos-cli.so.6"}) {
    if (void *handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD)) {
      void *fn = dlsym(handle, "Coserror");
      dlclose(handle);
      if (fn != nullptr) return reinterpret_cast<CoserrorFunction>(fn);
    }
  }
  return nullptr;
}

void warn_once(const char *block, const std::string &text) {
  try {
    if (shown().texts.insert(text).second)
      warn_in_scilab("Warning: " + std::string(block) + ": " + text);
  } catch (const std::bad_alloc &) {
    // Nothing can be shown without memory; the simulation goes on as the
    // block routine intends.
  }
}

void run_operator_block(const char *block, BlockRoutine routine, OVRIN_BLOCK_ARGS) {
  note_flag(*flag);
  routine(flag, nevprt, t, xd, x, nx, z, nz, tvec, ntvec, rpar, nrpar, ipar, nipar, u, nu, y, ny);
  for (const auto &m : take_block_messages()) warn_once(block, m.text);
}

}  // namespace
}  // namespace ovrin::bridge

using namespace ovrin::bridge;

extern "C" {

__attribute__((visibility("default"))) void ovrin_block_mf(OVRIN_BLOCK_ARGS) {
  run_operator_block("membership function block", smfeval_, flag, nevprt, t, xd, x, nx, z, nz,
                     tvec, ntvec, rpar, nrpar, ipar, nipar, u, nu, y, ny);
}

__attribute__((visibility("default"))) void ovrin_block_complement(OVRIN_BLOCK_ARGS) {
  run_operator_block("complement block", scomplement_, flag, nevprt, t, xd, x, nx, z, nz, tvec,
                     ntvec, rpar, nrpar, ipar, nipar, u, nu, y, ny);
}

__attribute__((visibility("default"))) void ovrin_block_tnorm(OVRIN_BLOCK_ARGS) {
  run_operator_block("t-norm block", stnorm_, flag, nevprt, t, xd, x, nx, z, nz, tvec, ntvec,
                     rpar, nrpar, ipar, nipar, u, nu, y, ny);
}

__attribute__((visibility("default"))) void ovrin_block_snorm(OVRIN_BLOCK_ARGS) {
  run_operator_block("s-norm block", ssnorm_, flag, nevprt, t, xd, x, nx, z, nz, tvec, ntvec,
                     rpar, nrpar, ipar, nipar, u, nu, y, ny);
}

__attribute__((visibility("default"))) void ovrin_block_fls(OVRIN_BLOCK_ARGS) {
  note_flag(*flag);
  // The dialog's options (resolution, what a failure does) follow the
  // system in the parameter vectors; without them the library's routine
  // runs as it is.
  const auto ipars = std::span<const std::int32_t>(ipar, *nipar > 0 ? *nipar : 0);
  const auto rpars = std::span<const double>(rpar, *nrpar > 0 ? *nrpar : 0);
  ovrin::fls::EncodedSystem system;
  std::optional<FlsBlockOptions> options;
  if (*flag == 1 && ovrin::blocks::read_block_system(ipars, rpars, *nu, *ny, system) == 0)
    options = read_fls_block_options(ipars, rpars, system);
  if (options) {
    if (!evaluate_fls_block_with(system, *options, u, y)) *flag = kFailed;
  } else {
    sfls_(flag, nevprt, t, xd, x, nx, z, nz, tvec, ntvec, rpar, nrpar, ipar, nipar, u, nu, y, ny);
  }
  const auto messages = take_block_messages();
  if (*flag != kFailed) return;
  if (options && options->hold) {
    *flag = 1;
    std::fill(y, y + *ny, options->held);
    return;
  }
  const std::string text = messages.empty() ? std::string("fuzzy system block failed.")
                                            : messages.front().text;
  if (CoserrorFunction coserror = simulator_coserror()) {
    coserror("%s", text.c_str());
    return;
  }
  warn_in_scilab("fuzzy system block: " + text);
}

}  // extern "C"
