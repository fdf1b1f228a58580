// The log of messages raised through the host, shared by the operations and
// by the call API.
#ifndef OVRIN_HOST_MESSAGE_LOG_H
#define OVRIN_HOST_MESSAGE_LOG_H

#include <cstdarg>
#include <string>
#include <vector>

#include "ovrin/host.h"

namespace ovrin::host::detail {

void log_message(Message m);
std::vector<Message> take_logged();
// printf-style formatting into a std::string.
std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char *fmt, va_list args);

}  // namespace ovrin::host::detail

#endif
