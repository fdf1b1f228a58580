// The coded-error entry points and the sink that raises through the host
// (declared in foundation/error_sink.h; it lives here, beside the host
// interface it calls, so that foundation depends on nothing above it).
#include "foundation/error_sink.h"
#include "foundation/error_table.h"
#include "gateway/host_interface.h"
#include "ovrin.h"

namespace ovrin {
namespace {

class HostErrorSink final : public ErrorSink {
 public:
  void coded(int code) override { ovrin_doerror(code); }
  void direct(std::string_view text) override {
    erro_(text.data(), text.size());
  }
};

}  // namespace

ErrorSink &host_error_sink() {
  static HostErrorSink sink;  // stateless
  return sink;
}

}  // namespace ovrin

extern "C" int ovrin_doerror(int code) {
  // The host treats its second argument as a format: pass the text as data.
  Scierror(999, "%s", ovrin::error_message(code).c_str());
  return 0;
}

extern "C" int ovrinerr_(const int *code) { return ovrin_doerror(*code); }
