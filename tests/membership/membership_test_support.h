// Shared pieces of the membership tests.
#ifndef OVRIN_TESTS_MEMBERSHIP_TEST_SUPPORT_H
#define OVRIN_TESTS_MEMBERSHIP_TEST_SUPPORT_H

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/error_sink.h"

namespace ovrin::testing {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Equal values, or both NaN.
inline bool same_value(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

// Records every failure it is handed, so a test sees a second report too.
class RecordingSink final : public ErrorSink {
 public:
  void coded(int code) override { codes.push_back(code); }
  void direct(std::string_view text) override { texts.emplace_back(text); }
  bool silent() const { return codes.empty() && texts.empty(); }

  std::vector<int> codes;
  std::vector<std::string> texts;
};

}  // namespace ovrin::testing

#endif
