// Where a numeric routine sends its one failure message.
//
// Internal routines take the sink as an explicit context instead of calling
// the host directly, so that a caller can collect the first failure of a
// batch (a parallel evaluator, say) and raise exactly that one afterwards.
#ifndef OVRIN_FOUNDATION_ERROR_SINK_H
#define OVRIN_FOUNDATION_ERROR_SINK_H

#include <optional>
#include <string>
#include <string_view>

namespace ovrin {

class ErrorSink {
 public:
  // A numbered failure: the code table's message, raised with number 999.
  virtual void coded(int code) = 0;
  // A routine's own literal, raised through the host's direct error routine
  // with its exact length.
  virtual void direct(std::string_view text) = 0;

 protected:
  ~ErrorSink() = default;
};

// Raises a routine's literal and reports failure, for `return fail(...)`.
inline bool fail(ErrorSink &sink, std::string_view text) {
  sink.direct(text);
  return false;
}

// The sink that raises through the host at once. Stateless.
ErrorSink &host_error_sink();

// Keeps the first failure only; replay() raises it into another sink.
class FirstErrorRecorder final : public ErrorSink {
 public:
  void coded(int code) override {
    if (!failed()) code_ = code;
  }
  void direct(std::string_view text) override {
    if (!failed()) text_ = std::string(text);
  }
  bool failed() const { return code_.has_value() || text_.has_value(); }
  void replay(ErrorSink &into) const {
    if (code_) into.coded(*code_);
    if (text_) into.direct(*text_);
  }

 private:
  std::optional<int> code_;
  std::optional<std::string> text_;
};

}  // namespace ovrin

#endif
