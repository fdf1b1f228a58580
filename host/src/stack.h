// The embedded host's stack area: its built-in size and the part a call may
// use (lowered to exercise refusals of what does not fit).
#ifndef OVRIN_HOST_STACK_H
#define OVRIN_HOST_STACK_H

#include <cstddef>
#include <cstdint>

namespace ovrin::host::detail {

std::int64_t stack_limit();  // words usable by the next call
void set_stack_limit_words(std::size_t words);
std::size_t stack_words();   // built-in size

}  // namespace ovrin::host::detail

#endif
