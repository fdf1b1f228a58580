// An encoded system that owns its seven arrays, for tests that build one by
// hand and hand it to the engines.
#ifndef OVRIN_TESTS_SUPPORT_OWNED_ENCODED_SYSTEM_H
#define OVRIN_TESTS_SUPPORT_OWNED_ENCODED_SYSTEM_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fls/engine.h"
#include "foundation/error_sink.h"

namespace ovrin::fls {

struct OwnedEncodedSystem {
  std::int64_t nin = 0, nout = 0, nrules = 0, width = 0;
  std::vector<std::int32_t> codes = std::vector<std::int32_t>(7, 0);
  std::vector<double> params = std::vector<double>(3, 0.0);
  std::vector<double> weights;
  std::vector<std::int32_t> rules;
  std::vector<double> ranges, antecedents, consequents;

  EncodedSystem encoded() const {
    EncodedSystem s;
    s.fls_codes = codes.data();
    s.fls_params = params.data();
    s.rule_weights = weights.data();
    s.rule_codes = rules.data();
    s.output_ranges = ranges.data();
    s.antecedent_params = antecedents.data();
    s.consequent_params = consequents.data();
    s.consequent_width = width;
    s.nin = nin;
    s.nout = nout;
    s.nrules = nrules;
    return s;
  }
};

// Every failure an engine reports, in order: coded ones as "code N".
class MessageRecorder final : public ErrorSink {
 public:
  void coded(int code) override { messages.push_back("code " + std::to_string(code)); }
  void direct(std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> messages;
};

}  // namespace ovrin::fls

#endif
