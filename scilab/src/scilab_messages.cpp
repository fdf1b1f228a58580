#include "scilab_messages.h"

#include <dlfcn.h>

extern "C" {
#include "api_scilab.h"
#include "sciprint.h"
// Scilab's console warning, declared by us (its header is not installed).
int Sciwarning(const char *fmt, ...);
}

namespace ovrin::bridge {
namespace {

using ScierrorFunction = int (*)(int, const char *, ...);

// Scilab's own Scierror. Inside this library the name Scierror is bound to
// the bridge's operation (the library's messages are collected first), so
// Scilab's is looked up in the library that defines the rest of api_scilab.
ScierrorFunction scilab_scierror() {
  static const ScierrorFunction found = [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&getVarType), &info) == 0 || info.dli_fname == nullptr)
      return ScierrorFunction{nullptr};
    void *handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return ScierrorFunction{nullptr};
    auto *fn = reinterpret_cast<ScierrorFunction>(dlsym(handle, "Scierror"));
    dlclose(handle);  // balances RTLD_NOLOAD's reference; the library stays
    return fn;
  }();
  return found;
}

}  // namespace

void raise_in_scilab(int number, const std::string &text) {
  if (ScierrorFunction scierror = scilab_scierror()) {
    scierror(number, "%s", text.c_str());
    return;
  }
  sciprint("%s\n", text.c_str());
}

void warn_in_scilab(const std::string &text) { Sciwarning("%s\n", text.c_str()); }

}  // namespace ovrin::bridge
