// The return codes of generated code: one per message that evaluating a
// valid encoded system can raise. The codes are the same for every
// generated system, so a caller can handle them once.
#ifndef OVRIN_CODEGEN_FAILURE_CODES_H
#define OVRIN_CODEGEN_FAILURE_CODES_H

#include <span>
#include <string_view>

namespace ovrin::codegen {

enum FailureCode : int {
  kOk = 0,
  kTotalAreaZero = 1,
  kSugenoComplementPole = 2,
  kDuboisTNormPole = 3,
  kEinsteinTNormPole = 4,
  kDuboisSNormPole = 5,
  kEinsteinSNormPole = 6,
  kTrimfParameters = 7,
  kTrapmfParameters = 8,
  kGaussmfParameters = 9,
  kGauss2mfParameters = 10,
  kGbellmfParameters = 11,
  kYagerComplementParameter = 12,
  kSugenoComplementParameter = 13,
  kDuboisTNormParameter = 14,
  kYagerTNormParameter = 15,
  kDuboisSNormParameter = 16,
  kYagerSNormParameter = 17,
};

struct FailureEntry {
  FailureCode code;
  std::string_view suffix;   // of the generated macro name: NAME_E_<suffix>
  std::string_view message;  // evalfls's message for it
};

std::span<const FailureEntry> failure_table();

// The code of evalfls's message, kOk when the message is none of them.
FailureCode failure_of_message(std::string_view message);

}  // namespace ovrin::codegen

#endif
