// Every way out of flsencode and evalfls that is not a description fault: a
// failed work buffer, the host refusing a result variable, a bad mode. Each
// raises one message and names no output; the sanitizer build checks that
// every buffer is freed on the way.
#include <gtest/gtest.h>

#include <functional>

#include "fls/fls_fixtures.h"
#include "foundation/work_buffer.h"

namespace ovrin::testing {
namespace {

// Lets every allocation through but the k-th (none when k is 0), counting
// them.
struct FailKth {
  int k = 0;
  int seen = 0;
  static bool allow(void *context, std::size_t) {
    auto *self = static_cast<FailKth *>(context);
    return ++self->seen != self->k;
  }
};

struct HostCall {
  const char *what;
  std::function<std::vector<Value>()> args;
  int nout;
  const char *name = "evalfls";
};

const HostCall kCalls[] = {
    {"flsencode", [] { return std::vector<Value>{hand_mamdani()}; }, 7, "flsencode"},
    {"Mamdani", [] { return std::vector<Value>{Value::row({1, 1}), hand_mamdani()}; }, 1},
    {"Mamdani with resolution and strengths",
     [] { return std::vector<Value>{Value::row({1, 1}), hand_mamdani(), Value::scalar(21)}; }, 2},
    {"Takagi-Sugeno", [] { return std::vector<Value>{matrix({{1, 1}, {0, 2}}), hand_sugeno()}; }, 2},
};

TEST(FailurePaths, EveryFailedAllocationIsNoMoreMemory) {
  for (const auto &c : kCalls) {
    FailKth count;
    {
      AllocationHookScope scope(&FailKth::allow, &count);
      ASSERT_TRUE(succeeded(call(c.name, c.args(), c.nout))) << c.what;
    }
    ASSERT_GE(count.seen, 5) << c.what;  // at least the five encoded arrays
    for (int k = 1; k <= count.seen; ++k) {
      FailKth fail{k};
      AllocationHookScope scope(&FailKth::allow, &fail);
      EXPECT_TRUE(failed_with(call(c.name, c.args(), c.nout), Channel::Scierror, message_of(999)))
          << c.what << ", allocation " << k;
    }
  }
}

// The host refuses a variable that does not fit its stack: the call stops
// there, whatever it had created, and names nothing.
TEST(FailurePaths, HostRefusalOfAResultVariableNamesNothing) {
  struct Restore {
    ~Restore() { host::Host::set_stack_limit(0); }
  } restore;
  for (const auto &c : kCalls) {
    auto fits = [&](std::size_t words) {
      host::Host::set_stack_limit(words);
      return call(c.name, c.args(), c.nout == 7 ? 7 : 1).ok();
    };
    std::size_t lo = 1, hi = host::Host::stack_capacity();
    ASSERT_TRUE(fits(hi)) << c.what;
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (fits(mid)) hi = mid; else lo = mid + 1;
    }
    // The arguments still fit one word below; the (last) result does not.
    host::Host::set_stack_limit(lo - 1);
    EXPECT_TRUE(refused_by_host(call(c.name, c.args(), c.nout == 7 ? 7 : 1))) << c.what;
    if (c.nout == 2) {
      // Room for the outputs but not for the firing strengths.
      host::Host::set_stack_limit(lo);
      EXPECT_TRUE(refused_by_host(call(c.name, c.args(), 2))) << c.what;
    }
  }
}

TEST(FailurePaths, ModesOtherThanEncodeAndEvaluateAreInternalErrors) {
  for (int mode : {2, -1, 100}) {
    EXPECT_EQ(flsencode(mode), 0);
    EXPECT_TRUE(raised(Channel::Scierror, message_of(0))) << mode;
  }
}

}  // namespace
}  // namespace ovrin::testing
