// A call of the embedded host as the generator's LibraryAnswer, for the
// callers that link the embedded host (the generator itself links no host).
#ifndef OVRIN_CODEGEN_EMBEDDED_HOST_ANSWER_H
#define OVRIN_CODEGEN_EMBEDDED_HOST_ANSWER_H

#include "library_access.h"
#include "ovrin/host.h"

namespace ovrin::codegen {

inline LibraryAnswer answer_of(const host::CallResult &result) {
  LibraryAnswer answer;
  if (!result.messages.empty()) {
    answer.message = LibraryMessage{result.messages.front().number, result.messages.front().text};
    return answer;
  }
  for (const auto &output : result.outputs)
    if (output) answer.outputs.push_back(*output);
  return answer;
}

}  // namespace ovrin::codegen

#endif
