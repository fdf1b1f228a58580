// Sets OVRIN_EVAL_MEMORY_MB, the memory one evalfls call may take, for one
// test.
#ifndef OVRIN_TESTS_ROBUSTNESS_MEMORY_SETTING_H
#define OVRIN_TESTS_ROBUSTNESS_MEMORY_SETTING_H

#include <cstdlib>
#include <optional>
#include <string>

namespace ovrin::testing {

// Restores the setting when it ends; nullptr unsets it.
class MemorySetting {
 public:
  explicit MemorySetting(const char *megabytes) {
    if (const char *old = std::getenv(kName)) old_ = old;
    if (megabytes != nullptr)
      setenv(kName, megabytes, 1);
    else
      unsetenv(kName);
  }
  ~MemorySetting() {
    if (old_)
      setenv(kName, old_->c_str(), 1);
    else
      unsetenv(kName);
  }
  MemorySetting(const MemorySetting &) = delete;
  MemorySetting &operator=(const MemorySetting &) = delete;

 private:
  static constexpr const char *kName = "OVRIN_EVAL_MEMORY_MB";
  std::optional<std::string> old_;
};

}  // namespace ovrin::testing

#endif
