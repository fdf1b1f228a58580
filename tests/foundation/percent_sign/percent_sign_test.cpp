// The coded-error reporter built with a contact address that holds "%%": the
// two messages that end with the address must show it verbatim. Used as a
// format, the text would come through with a single "%".
#include <gtest/gtest.h>

#include <string>

#include "ovrin.h"
#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

TEST(ErrorMessage, PercentSignsInTheTextAreNotFormatted) {
  const std::string address = OVRIN_TEST_CONTACT_ADDRESS;
  ASSERT_NE(address.find("%%"), std::string::npos) << "the fixture needs a percent sign";
  EXPECT_EQ(ovrin_doerror(0), 0);
  EXPECT_TRUE(raised(Channel::Scierror, "INTERNAL ERROR -> PLEASE REPORT mailto:" + address));
  const int unknown = 3000;
  EXPECT_EQ(ovrinerr_(&unknown), 0);
  EXPECT_TRUE(raised(Channel::Scierror, "UNKNOW ERROR -> PLEASE REPORT mailto:" + address));
}

}  // namespace
}  // namespace ovrin::testing
