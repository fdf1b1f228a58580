// The log of messages raised through the host, shared by the operations and
// by the call API.
#ifndef OVRIN_HOST_MESSAGE_LOG_H
#define OVRIN_HOST_MESSAGE_LOG_H

#include <string>
#include <vector>

#include "ovrin/host.h"

namespace ovrin::host::detail {

void log_message(Message m);
std::vector<Message> take_logged();

}  // namespace ovrin::host::detail

#endif
