// Helpers for tests that drive the library through the embedded host.
#ifndef OVRIN_TESTS_SUPPORT_HOST_TESTING_H
#define OVRIN_TESTS_SUPPORT_HOST_TESTING_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ovrin.h"
#include "ovrin/host.h"

namespace ovrin::testing {

using host::CallResult;
using host::Channel;
using host::Message;
using host::Value;

inline host::Host &test_host() {
  static host::Host h(&libovrin_);
  return h;
}

inline CallResult call(std::string_view name, std::vector<Value> args, int nout = 1) {
  return test_host().call(name, std::move(args), nout);
}

// The call succeeded: no message, every requested output named.
inline ::testing::AssertionResult succeeded(const CallResult &r) {
  if (r.ok()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  for (const auto &m : r.messages) failure << "message: " << m.text << "\n";
  for (std::size_t j = 0; j < r.outputs.size(); ++j)
    if (!r.outputs[j]) failure << "output " << j + 1 << " not named\n";
  return failure;
}

// The call raised exactly one message, with this text on this channel, and
// named no output. Direct messages must carry their exact length.
inline ::testing::AssertionResult failed_with(const CallResult &r, Channel channel,
                                              std::string_view text) {
  auto failure = ::testing::AssertionFailure();
  if (r.messages.size() != 1) {
    failure << r.messages.size() << " messages raised";
    for (const auto &m : r.messages) failure << "\n  " << m.text;
    return failure;
  }
  const Message &m = r.messages.front();
  if (m.text != text) return failure << "message \"" << m.text << "\", expected \"" << text << "\"";
  if (m.channel != channel) return failure << "message \"" << m.text << "\" on another channel";
  if (m.length != m.text.size())
    return failure << "length " << m.length << " passed with \"" << m.text << "\"";
  if (!r.named_nothing()) return failure << "an output was named after a failure";
  return ::testing::AssertionSuccess();
}

// Same, for the host's own refusals, whose wording belongs to the host.
inline ::testing::AssertionResult refused_by_host(const CallResult &r) {
  if (r.messages.size() == 1 && r.messages.front().channel == Channel::Host && r.named_nothing())
    return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure() << r.messages.size() << " messages";
  for (const auto &m : r.messages) failure << "\n  " << m.text;
  return failure;
}

// Messages raised by direct calls since the last take.
inline std::vector<Message> messages() { return host::take_messages(); }

// Exactly one message from direct calls, with this text and its exact length.
inline ::testing::AssertionResult raised(Channel channel, std::string_view text) {
  CallResult r;
  r.messages = host::take_messages();
  return failed_with(r, channel, text);
}

// Exactly one direct message with this text, and the library passed the
// host this length with it (a table's length column, counted by hand).
inline ::testing::AssertionResult raised_direct(std::string_view text, std::size_t length) {
  CallResult r;
  r.messages = host::take_messages();
  if (r.messages.size() == 1 && r.messages.front().length != length)
    return ::testing::AssertionFailure() << "length " << r.messages.front().length
                                         << " passed with \"" << text << "\", expected " << length;
  return failed_with(r, Channel::Direct, text);
}

inline ::testing::AssertionResult raised_nothing() {
  auto m = host::take_messages();
  if (m.empty()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  for (const auto &x : m) failure << "message: " << x.text << "\n";
  return failure;
}

}  // namespace ovrin::testing

#endif
