// Where the host operations' messages go. The core defines the operations;
// each host that links it defines these three to keep the messages its own
// way (the embedded host logs them by channel, the Scilab bridge keeps them
// for the Scilab error of the call).
#ifndef OVRIN_HOST_CORE_DELIVERY_H
#define OVRIN_HOST_CORE_DELIVERY_H

#include <cstddef>
#include <string>

#include "ovrin/host_core/refusals.h"

namespace ovrin::host::core {

// The host's own refusal (counts, kinds, sizes).
void deliver_refusal(int number, std::string text);
// The library's formatted channel (Scierror), already formatted.
void deliver_formatted(int number, std::string text);
// The library's direct channel (erro_): a text and the length passed with it.
void deliver_direct(const char *text, std::size_t length);

// Formats refusal `r` and delivers it with the refusal's number.
void refuse(Refusal r, ...);

}  // namespace ovrin::host::core

#endif
