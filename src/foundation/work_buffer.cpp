#include "foundation/work_buffer.h"

namespace ovrin {
namespace {
// Per thread, so that an injection test cannot disturb another thread.
thread_local AllocationHook t_hook = nullptr;
thread_local void *t_context = nullptr;
}  // namespace

AllocationHookScope::AllocationHookScope(AllocationHook hook, void *context)
    : previous_hook_(t_hook), previous_context_(t_context) {
  t_hook = hook;
  t_context = context;
}

AllocationHookScope::~AllocationHookScope() {
  t_hook = previous_hook_;
  t_context = previous_context_;
}

void *allocate_bytes(std::size_t bytes) {
  if (t_hook != nullptr && !t_hook(t_context, bytes)) return nullptr;
  return std::malloc(bytes);
}

}  // namespace ovrin
