// The embedded host keeps every message of a call in its log, with the
// channel it came by.
#include "message_log.h"
#include "ovrin/host_core/delivery.h"

namespace ovrin::host::core {

void deliver_refusal(int number, std::string text) {
  const std::size_t length = text.size();
  detail::log_message(Message{Channel::Host, number, std::move(text), length});
}

void deliver_formatted(int number, std::string text) {
  const std::size_t length = text.size();
  detail::log_message(Message{Channel::Scierror, number, std::move(text), length});
}

void deliver_direct(const char *text, std::size_t length) {
  // The text is taken up to its terminator and the length kept apart, so a
  // length that disagrees with the text stays visible.
  detail::log_message(Message{Channel::Direct, kDirectMessageNumber, std::string(text), length});
}

}  // namespace ovrin::host::core
