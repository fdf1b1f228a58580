// Failure recording for work split across threads.
//
// Each piece of work raises into its own KeyedFailure, after saying with at()
// where in the serial loop order the calls that follow stand. A recorder
// keeps the message raised at the smallest position only, so merging the
// recorders of every thread leaves exactly the message the serial loops
// would have met first, ready to be raised once into the caller's sink.
//
// Recording never allocates (a worker thread must not throw): a direct text
// is copied into a fixed array. The library's texts are short literals.
#ifndef OVRIN_FLS_FAST_FAILURE_H
#define OVRIN_FLS_FAST_FAILURE_H

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>

#include "foundation/error_sink.h"

namespace ovrin::fls::fast {

inline constexpr std::uint64_t kNoFailure = UINT64_MAX;
// Positions of the second stage (the outputs) start here; every position of
// the first (the firing strengths) lies below.
inline constexpr std::uint64_t kSecondStage = std::uint64_t{1} << 63;

class KeyedFailure final : public ErrorSink {
 public:
  // The position of the calls that follow.
  void at(std::uint64_t position) { position_ = position; }

  void coded(int code) override {
    if (!take()) return;
    direct_ = false;
    code_ = code;
  }
  void direct(std::string_view text) override {
    if (!take()) return;
    direct_ = true;
    length_ = std::min(text.size(), text_.size());
    std::copy_n(text.data(), length_, text_.data());
  }

  bool failed() const { return key_ != kNoFailure; }
  std::uint64_t key() const { return key_; }

  // Keeps the other recorder's failure when it stands earlier.
  void merge(const KeyedFailure &other) {
    if (other.key_ < key_) *this = other;
  }
  void replay(ErrorSink &into) const {
    if (!failed()) return;
    if (direct_)
      into.direct(std::string_view(text_.data(), length_));
    else
      into.coded(code_);
  }

 private:
  // A message is kept when nothing earlier has been recorded.
  bool take() {
    if (position_ >= key_) return false;
    key_ = position_;
    return true;
  }

  std::uint64_t position_ = 0;
  std::uint64_t key_ = kNoFailure;
  bool direct_ = false;
  int code_ = 0;
  std::size_t length_ = 0;
  std::array<char, 512> text_{};
};

// The earliest failure position any thread has met so far; work at or past
// it can be left undone, since its messages could never be the one raised.
class EarliestFailure {
 public:
  std::uint64_t get() const { return key_.load(std::memory_order_relaxed); }
  void lower_to(std::uint64_t key) {
    std::uint64_t seen = get();
    while (key < seen && !key_.compare_exchange_weak(seen, key, std::memory_order_relaxed)) {
    }
  }

 private:
  std::atomic<std::uint64_t> key_{kNoFailure};
};

}  // namespace ovrin::fls::fast

#endif
