// What code generation asks of the library, whichever host serves it: the
// command reaches it in process and through the embedded host, the Scilab
// toolbox through its bridge's stack. Each host implements these three
// calls; everything else about generating a system is done once
// (system_generation.h).
#ifndef OVRIN_CODEGEN_LIBRARY_ACCESS_H
#define OVRIN_CODEGEN_LIBRARY_ACCESS_H

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ovrin/host_value.h"

namespace ovrin::codegen {

// A message the library raised, with the number the host reports it under.
struct LibraryMessage {
  int number = 999;
  std::string text;
};

// What one call gave: its results, or the message it raised instead.
struct LibraryAnswer {
  std::vector<host::Value> outputs;
  std::optional<LibraryMessage> message;
};

class LibraryAccess {
 public:
  virtual ~LibraryAccess() = default;
  // flsencode(description): its seven results.
  virtual LibraryAnswer encode(const host::Value &description) = 0;
  // evalfls(samples, description, resolution): its result.
  virtual LibraryAnswer evaluate(const host::Value &samples, const host::Value &description,
                                 const host::Value &resolution) = 0;
  // A host function with one result, by name (mfeval, complement).
  virtual LibraryAnswer function(const std::string &name, std::vector<host::Value> args) = 0;
};

// The library refused the system or the resolution: its own message.
class LibraryRefusal : public std::runtime_error {
 public:
  explicit LibraryRefusal(LibraryMessage message)
      : std::runtime_error(message.text), message_(std::move(message)) {}
  const LibraryMessage &message() const { return message_; }

 private:
  LibraryMessage message_;
};

}  // namespace ovrin::codegen

#endif
