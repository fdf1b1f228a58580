// A compact byte form of host values, shared by the fuzz targets (which turn
// the fuzzer's bytes into arguments) and by the corpus writer (which turns
// the example systems and chosen edge cases into seed files).
//
// Every byte string decodes to some value: reads past the end give zero
// bytes, and zero bytes decode to the plainest choice (the number 0, the
// empty string, the empty matrix). Sizes are bounded by a budget shared by
// the whole input, so that a run never allocates more than a few megabytes
// on the fuzzer's behalf.
//
// Numbers: one byte selects a small integer (-64..63), a quarter (-8..7.75),
// or a special value (NaN, infinities, the 32-bit limits, huge and tiny
// reals, ...); the bytes 0xF0 and above are followed by eight raw bytes.
// Strings: one byte selects a word of the dictionary (every field name and
// literal the library knows, plus some near misses), or introduces raw
// characters, or pads a string to a long length.
// Values: a tag byte picks the kind (real matrix, row, scalar, string, string
// matrix, list, typed list, malformed typed list, another host type,
// complex), followed by its sizes and contents.
#ifndef OVRIN_FUZZ_VALUE_CODEC_H
#define OVRIN_FUZZ_VALUE_CODEC_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "ovrin/host.h"

namespace ovrin::fuzz {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t byte() { return pos_ < bytes_.size() ? bytes_[pos_++] : 0; }
  std::uint16_t u16() {
    const std::uint16_t lo = byte();
    return static_cast<std::uint16_t>(lo | (byte() << 8));
  }
  template <class T>
  T raw() {
    unsigned char b[sizeof(T)] = {};
    for (auto &c : b) c = byte();
    T v;
    std::memcpy(&v, b, sizeof(T));
    return v;
  }
  bool exhausted() const { return pos_ >= bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

class ByteWriter {
 public:
  void byte(std::uint8_t b) { bytes_.push_back(b); }
  void u16(std::uint16_t v) {
    byte(static_cast<std::uint8_t>(v & 0xff));
    byte(static_cast<std::uint8_t>(v >> 8));
  }
  template <class T>
  void raw(T v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    for (unsigned char c : b) byte(c);
  }
  const std::vector<std::uint8_t> &bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Limits of one decoded input.
struct Budget {
  std::int64_t elements = 1 << 16;  // reals (and strings) over all values
  std::int64_t items = 4096;        // list entries over all values
  int depth = 8;                    // nesting of lists
};

class Decoder {
 public:
  explicit Decoder(ByteReader &in, Budget budget = {}) : in_(in), budget_(budget) {}

  double real();
  std::int32_t integer();
  std::string text();
  host::Value value();
  // A count below `limit` (inclusive bound: 0..limit).
  int count(int limit) { return in_.byte() % (limit + 1); }
  std::uint8_t byte() { return in_.byte(); }
  std::uint16_t u16() { return in_.u16(); }
  // Reals for a vector of `n` elements, by one of the fill modes.
  std::vector<double> reals(std::int64_t n);
  std::vector<std::int32_t> integers(std::int64_t n);
  // A dimension (0..47, or one of a few larger sizes).
  int dimension();

 private:
  host::Value real_matrix(int rows, int cols);
  std::int64_t take_elements(std::int64_t wanted);

  ByteReader &in_;
  Budget budget_;
  int depth_ = 0;
};

// The inverse, for seed files. Throws std::invalid_argument for a value
// this form cannot hold (a dimension that is not encodable, say).
class Encoder {
 public:
  void real(double v);
  void integer(std::int32_t v);
  void text(const std::string &s);
  void value(const host::Value &v);
  void byte(std::uint8_t b) { out_.byte(b); }
  void u16(std::uint16_t v) { out_.u16(v); }
  void reals(const std::vector<double> &x);  // element by element
  void integers(const std::vector<std::int32_t> &x);
  void dimension(int n);
  const std::vector<std::uint8_t> &bytes() const { return out_.bytes(); }

 private:
  ByteWriter out_;
};

// The words strings can name in one byte.
std::span<const std::string_view> dictionary();

}  // namespace ovrin::fuzz

#endif
