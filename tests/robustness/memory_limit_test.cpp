// The memory one evalfls call may take (OVRIN_EVAL_MEMORY_MB): a Mamdani
// resolution whose buffers do not fit is refused with "No more memory!"
// before they are filled, a call that fits on fewer threads runs on fewer
// with the same bits, and the limit is read from the setting on every call.
#include <gtest/gtest.h>

#include <optional>

#include "fls/fast_memory_budget.h"
#include "fls/fls_fixtures.h"
#include "robustness/memory_setting.h"
#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

const Value kOneSample = Value::row({2, 8});

TEST(MemoryLimit, ResolutionsWhoseBuffersDoNotFitAreRefusedAtOnce) {
  const MemorySetting limit("64");
  // 10^7 points: the points, three sets and one row's lanes are 1.4 GB.
  EXPECT_TRUE(failed_with(call("evalfls", {kOneSample, example("tipper"), Value::scalar(1e7)}),
                          Channel::Scierror, "No more memory!"));
  EXPECT_TRUE(succeeded(call("evalfls", {kOneSample, example("tipper"), Value::scalar(1e5)})));
  // A Takagi-Sugeno system takes no resolution-sized buffer.
  EXPECT_TRUE(succeeded(call("evalfls", {kOneSample, example("sugeno"), Value::scalar(1e9)})));
}

TEST(MemoryLimit, ACallThatFitsOnFewerThreadsGivesTheSameBits) {
  const Value samples = grid({{0, 10}, {0, 10}}, 64);
  const Value resolution = Value::scalar(1e5);
  std::optional<Value> unlimited;
  {
    const MemorySetting limit("100000");
    const CallResult r = call("evalfls", {samples, example("tipper"), resolution});
    ASSERT_TRUE(succeeded(r));
    unlimited = r.output(0);
  }
  // About 12 MB: one thread's buffers, not two.
  const MemorySetting limit("12");
  const CallResult r = call("evalfls", {samples, example("tipper"), resolution});
  ASSERT_TRUE(succeeded(r));
  EXPECT_EQ(r.output(0).reals(), unlimited->reals());
}

TEST(MemoryLimit, TheSettingIsAWholeNumberOfMegabytesOrTheDefault) {
  std::int64_t fallback = 0;
  {
    const MemorySetting unset(nullptr);
    fallback = fls::fast::eval_memory_limit();
  }
  EXPECT_GT(fallback, 0);
  const struct {
    const char *text;
    std::int64_t bytes;
  } cases[] = {{"1", 1 << 20}, {"2048", std::int64_t{2048} << 20}, {"0", fallback},
               {"-5", fallback}, {"12x", fallback},  {"", fallback},
               {"99999999999999999999", fallback}};
  for (const auto &c : cases) {
    const MemorySetting limit(c.text);
    EXPECT_EQ(fls::fast::eval_memory_limit(), c.bytes) << c.text;
  }
}

}  // namespace
}  // namespace ovrin::testing
