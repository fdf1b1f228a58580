// The embedded host's refusals, word for word as the Scilab bridge gives
// them (the bridge's tests run the same table).
#include <gtest/gtest.h>

#include <functional>

#include "host/refusal_cases.h"
#include "ovrin.h"
#include "ovrin/host.h"

namespace ovrin::testing {
namespace {

std::function<void()> g_refusal_probe;
int refusal_probe_entry() {
  g_refusal_probe();
  return 0;
}

TEST(RefusalTexts, EveryRefusalInTheWordsOfTheScilabBridge) {
  for (const auto &c : refusal_cases::table()) {
    SCOPED_TRACE(c.what);
    g_refusal_probe = c.probe;
    host::Host h(c.probe ? &refusal_probe_entry : &libovrin_);
    host::Host::set_stack_limit(static_cast<std::size_t>(c.work_area));
    const host::CallResult r = h.call(c.function, c.args, c.nout);
    host::Host::set_stack_limit(0);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages.front().channel, host::Channel::Host);
    EXPECT_EQ(r.messages.front().number, c.number);
    EXPECT_EQ(r.messages.front().text, c.text);
    EXPECT_TRUE(r.named_nothing());
  }
}

// Only the embedded host calls by name (in Scilab an unknown name never
// reaches the toolbox).
TEST(RefusalTexts, UnknownFunctionName) {
  host::Host h(&libovrin_);
  const host::CallResult r = h.call("trimff", {});
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages.front().text, "Undefined function \"trimff\".");
  EXPECT_EQ(r.messages.front().number, 999);
}

// Outside any call there is no variable to create.
TEST(RefusalTexts, CreatingAVariableOutsideACall) {
  host::take_messages();
  const int k = 1, rows = 1, cols = 1;
  int l = 0;
  EXPECT_EQ(createvar_(&k, "d", &rows, &cols, &l, 1), 0);
  const auto messages = host::take_messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().text, "createvar_: no call in progress.");
}

}  // namespace
}  // namespace ovrin::testing
