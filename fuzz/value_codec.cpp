/*
 * Turns fuzzer bytes into host values and host values back into such bytes. Decoder::value reads a
 * tag byte and then the parts that tag calls for, recursing into lists while a shared budget
 * limits elements, items and depth. Encoder::value writes the same tags and parts in the same
 * order, so the two must change together. Tables of numbers, dimensions and words let one byte
 * stand for a whole entry; for numbers and texts an escape byte introduces raw data. The encoder
 * throws std::invalid_argument for what it has no byte form for.
 */
#include "value_codec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace ovrin::fuzz {
namespace {

using host::Value;
using Limits = std::numeric_limits<double>;
using namespace std::string_view_literals;

// ---- numbers -------------------------------------------------------------------

constexpr std::uint8_t kQuarterBase = 128;  // 128..191: quarters -8 .. 7.75
// The table holds 36 entries, so bytes 228..239 wrap round to its start: 228 is 192 + 36 and gives
// NaN again.
constexpr std::uint8_t kSpecialBase = 192;  // 192..239: the table below
constexpr std::uint8_t kRawReal = 240;      // 240..255: eight raw bytes follow

const std::array<double, 36> kSpecialReals{
    Limits::quiet_NaN(), Limits::infinity(), -Limits::infinity(), -0.0,
    Limits::max(), -Limits::max(), Limits::min(), Limits::denorm_min(),
    Limits::epsilon(), 1e308, -1e308, 1e-300,
    2147483647.0, 2147483648.0, -2147483648.0, -2147483649.0,
    4294967296.0, 9007199254740992.0, 1e10, -1e10,
    1e6, 65536.0, 1000.0, 1001.0,
    0.1, 0.9, 2.9, -0.5,
    1e-10, 0.3, 1.5, 100.0,
    255.0, 256.0, 4096.0, 1e5};

constexpr std::uint8_t kSpecialIntBase = 128;  // 128..191: the table below
constexpr std::uint8_t kRawInt = 192;          // 192..255: four raw bytes follow

// A position is part of the byte form: inserting an entry shifts the meaning of the bytes after
// it, so stored inputs would decode differently. Byte 150 already wraps to the first entry, as 150
// - 128 is 22.
const std::array<std::int32_t, 22> kSpecialInts{
    std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
    std::numeric_limits<std::int32_t>::min() + 1, std::numeric_limits<std::int32_t>::max() - 1,
    1001, 1000, 100, 127, 128, 255, 256, 1024, 4096, 65535, 65536, 1 << 20, 1 << 30,
    -(1 << 30), 1 << 24, -1001, -100, -999};

// 0..63 stand for themselves and 64..127 for -64..-1, so a zero byte is 0.
std::int32_t small_integer(std::uint8_t b) { return b < 64 ? b : b - 128; }
bool small_integer_byte(double v, std::uint8_t &b) {
  // Written as a negated range so that NaN, which fails both comparisons, is refused before the
  // cast to int. The sign test refuses -0.0, which would otherwise come back as plain 0. An
  // accepted -3 becomes 125, and small_integer turns 125 - 128 back into -3.
  if (!(v >= -64 && v <= 63) || v != std::trunc(v) || std::signbit(v) != (v < 0)) return false;
  const int i = static_cast<int>(v);
  b = static_cast<std::uint8_t>(i >= 0 ? i : i + 128);
  return true;
}

// Any NaN matches any other, so the encoder writes each one as the table's quiet NaN and its
// payload is lost; 0 and -0 stay apart.
bool same_real(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

// ---- dimensions ----------------------------------------------------------------

constexpr int kSmallDimensions = 48;
// Byte 48 gives 31 and byte 57 gives 1000, at index 57 - 48 = 9. The entries 31 and 32 also have a
// direct byte below 48, which is the one the encoder writes.
const std::array<int, 14> kLargeDimensions{31, 32, 63, 64, 100, 127, 128,
                                           255, 256, 1000, 1001, 1024, 4096, 65535};

// ---- strings -------------------------------------------------------------------

constexpr std::uint8_t kRawText = 0xC0;   // 0xC0..0xFE: raw, length b - 0xC0
constexpr std::uint8_t kLongText = 0xFF;  // a text padded to a 16-bit length
constexpr int kLongestText = 5000;

// The index is the byte, so byte 11 means "input" and moving an entry changes what stored inputs
// decode to. The sv suffix keeps the words with a NUL whole; from a plain literal the view would
// stop at the NUL.
constexpr std::string_view kDictionary[] = {
    "",          "type",       "SNorm",     "SNormPar",  "TNorm",     "TNormPar",
    "Comp",      "CompPar",    "ImpMethod", "AggMethod", "defuzzMethod", "input",
    "output",    "rule",       "mf",        "range",     "par",       "name",
    "fls",       "var",        "m",         "ts",        "mamdani",   "tsk",
    "sugeno",    "t",          "M",         "dubois",    "yager",     "dsum",
    "esum",      "asum",       "max",       "dprod",     "eprod",     "aprod",
    "min",       "one",        "prod",      "sum",       "probor",    "prob",
    "centroide", "centroid",   "bisector",  "mom",       "som",       "lom",
    "waver",     "wsum",       "trimf",     "trapmf",    "gaussmf",   "gauss2mf",
    "sigmf",     "psigmf",     "dsigmf",    "gbellmf",   "pimf",      "smf",
    "zmf",       "constant",   "linear",    "gauss",     "gauss2mfX", "maximum",
    "minimum",   "Yager",      "yage",      "du",        "cent",      "one ",
    "trimfx",    "lin",        "const",     "mf ",       "Type",      "rules",
    "inputs",    "outputs",    "x",         "y",         "tipper",    "service",
    "food",      "tip",        "\xff\xfe",  "a\0b"sv,    "m\0"sv,     "ts\0x"sv,
    "zzzzzzzzzzzzzzzz", "centroideeeeeeee", "defuzzMethodX", "SNormPa", "mff", "ranges"};
constexpr std::size_t kDictionarySize = std::size(kDictionary);
// Each index must stay below 0xC0, or an encoded word would be read back as raw text.
static_assert(kDictionarySize < kRawText);

const std::array<int, 16> kOtherTypes{2, 4, 5, 6, 7, 8, 9, 11, 13, 14, 128, 129, 130, 0, -1, 100000};

// The numeric values are the tag bytes, so reordering them changes the meaning of stored inputs.
// The decoder takes a byte modulo kTagCount, which is 10: byte 12 gives kScalar.
enum Tag : std::uint8_t {
  kMatrix,
  kRow,
  kScalar,
  kString,
  kStringMatrix,
  kList,
  kTypedList,
  kRawTypedList,
  kOther,
  kComplex,
  kTagCount
};

constexpr int kMaxListItems = 32;
constexpr int kMaxFields = 16;
constexpr int kMaxStringRows = 4;
constexpr int kMaxStringCols = 32;

}  // namespace

std::span<const std::string_view> dictionary() { return {kDictionary, kDictionarySize}; }

// ---- decoding ------------------------------------------------------------------

double Decoder::real() {
  const std::uint8_t b = in_.byte();
  if (b < kQuarterBase) return small_integer(b);
  if (b < kSpecialBase) return ((b - kQuarterBase) - 32) / 4.0;
  if (b < kRawReal) return kSpecialReals[(b - kSpecialBase) % kSpecialReals.size()];
  return in_.raw<double>();
}

std::int32_t Decoder::integer() {
  const std::uint8_t b = in_.byte();
  if (b < kSpecialIntBase) return small_integer(b);
  if (b < kRawInt) return kSpecialInts[(b - kSpecialIntBase) % kSpecialInts.size()];
  return in_.raw<std::int32_t>();
}

std::string Decoder::text() {
  const std::uint8_t b = in_.byte();
  if (b < kRawText) return std::string(kDictionary[b % kDictionarySize]);
  if (b < kLongText) {
    std::string s(static_cast<std::size_t>(b - kRawText), '\0');
    for (char &c : s) c = static_cast<char>(in_.byte());
    return s;
  }
  // A long text: a dictionary word padded with 'x' to a 16-bit length.
  std::string s(kDictionary[in_.byte() % kDictionarySize]);
  const std::size_t length = static_cast<std::size_t>(in_.u16() % (kLongestText + 1));
  // Charges one element per 8 characters, 625 for the longest text, without shortening the text
  // when less is granted.
  take_elements(static_cast<std::int64_t>(length / 8));
  if (s.size() < length) s.resize(length, 'x');
  return s;
}

int Decoder::dimension() {
  const std::uint8_t b = in_.byte();
  if (b < kSmallDimensions) return b;
  return kLargeDimensions[(b - kSmallDimensions) % kLargeDimensions.size()];
}

// Grants up to `wanted` elements from the budget.
std::int64_t Decoder::take_elements(std::int64_t wanted) {
  // Never grants more than is left, which keeps the budget from going negative: 25 wanted with 10
  // left gives 10 and leaves 0.
  const std::int64_t granted = std::clamp<std::int64_t>(wanted, 0, budget_.elements);
  budget_.elements -= granted;
  return granted;
}

// One mode byte chooses the pattern. It is consumed even when n is 0, so Encoder::reals has to
// write it for an empty vector too.
std::vector<double> Decoder::reals(std::int64_t n) {
  std::vector<double> x(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
  switch (in_.byte() % 4) {
    case 0:  // element by element
      for (double &v : x) v = real();
      break;
    case 1: {  // one value everywhere
      const double v = real();
      std::fill(x.begin(), x.end(), v);
      break;
    }
    case 2: {  // a ramp
      const double start = real(), step = real();
      for (std::size_t k = 0; k < x.size(); ++k) x[k] = start + static_cast<double>(k) * step;
      break;
    }
    default: {  // a short cycle
      // The added 1 keeps the cycle from being empty when count gives 0, as the modulus below
      // needs.
      const int period = 1 + count(7);
      std::vector<double> cycle(static_cast<std::size_t>(period));
      for (double &v : cycle) v = real();
      for (std::size_t k = 0; k < x.size(); ++k) x[k] = cycle[k % cycle.size()];
    }
  }
  return x;
}

std::vector<std::int32_t> Decoder::integers(std::int64_t n) {
  std::vector<std::int32_t> x(static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
  switch (in_.byte() % 3) {
    case 0:
      for (auto &v : x) v = integer();
      break;
    case 1: {
      const std::int32_t v = integer();
      std::fill(x.begin(), x.end(), v);
      break;
    }
    default: {
      const int period = 1 + count(7);
      std::vector<std::int32_t> cycle(static_cast<std::size_t>(period));
      for (auto &v : cycle) v = integer();
      for (std::size_t k = 0; k < x.size(); ++k) x[k] = cycle[k % cycle.size()];
    }
  }
  return x;
}

Value Decoder::real_matrix(int rows, int cols) {
  // Shrink to what the budget allows, keeping the row count when possible.
  const std::int64_t left = budget_.elements;
  // With 1000 elements left, 100 x 100 becomes 100 x 10. When the rows alone exceed what is left,
  // they are cut to it and cols falls to at most 1. The product then fits, so take_elements grants
  // it whole and the data matches the shape.
  if (std::int64_t{rows} * cols > left) {
    if (rows > left) rows = static_cast<int>(left);
    if (rows > 0) cols = static_cast<int>(std::min<std::int64_t>(cols, left / rows));
  }
  const std::int64_t n = take_elements(std::int64_t{rows} * cols);
  return Value::real(rows, cols, reals(n));
}

Value Decoder::value() {
  // Ends the recursion without consuming a byte, so the next read starts where this value would
  // have.
  if (depth_ >= budget_.depth) return Value::empty();
  switch (in_.byte() % kTagCount) {
    case kMatrix: {
      // Read in its own statement so that the rows byte comes before the cols byte; the evaluation
      // order of two arguments is unspecified.
      const int rows = dimension();
      return real_matrix(rows, dimension());
    }
    case kRow: {
      const int cols = dimension();
      return real_matrix(cols == 0 ? 0 : 1, cols);
    }
    case kScalar:
      take_elements(1);
      return Value::scalar(real());
    case kString:
      return Value::string(text());
    case kStringMatrix: {
      int rows = count(kMaxStringRows), cols = count(kMaxStringCols);
      if (rows * cols > budget_.items) rows = cols = 0;
      budget_.items -= rows * cols;
      std::vector<std::string> texts(static_cast<std::size_t>(rows * cols));
      for (auto &t : texts) t = text();
      return Value::strings(rows, cols, std::move(texts));
    }
    case kList: {
      const int n = std::min(count(kMaxListItems), static_cast<int>(budget_.items));
      // Charged before the items are decoded, so nested lists draw on what is left and the total
      // stays bounded over the whole value.
      budget_.items -= n;
      std::vector<Value> items;
      ++depth_;
      for (int i = 0; i < n; ++i) items.push_back(value());
      --depth_;
      return Value::list(std::move(items));
    }
    case kTypedList: {
      const int n = std::min(count(kMaxFields), static_cast<int>(budget_.items));
      budget_.items -= n;
      std::string type = text();
      std::vector<std::pair<std::string, Value>> fields;
      ++depth_;
      for (int i = 0; i < n; ++i) {
        // Read ahead of the call below: as arguments of one call, text() and value() could take
        // their bytes in either order.
        std::string name = text();
        fields.emplace_back(std::move(name), value());
      }
      --depth_;
      return Value::typed_list(std::move(type), std::move(fields));
    }
    case kRawTypedList: {
      ++depth_;
      // The header can be any value, not just a string row, and is decoded at the deeper level
      // like the entries. Its own items are charged before the entry count is limited.
      Value header = value();
      const int n = std::min(count(kMaxFields), static_cast<int>(budget_.items));
      budget_.items -= n;
      std::vector<Value> entries;
      for (int i = 0; i < n; ++i) entries.push_back(value());
      --depth_;
      return Value::typed_list_raw(std::move(header), std::move(entries));
    }
    case kOther:
      return Value::other(kOtherTypes[in_.byte() % kOtherTypes.size()]);
    default: {
      int rows = dimension(), cols = dimension();
      // Counts both parts: 20 x 30 needs 1200 elements. Too large a matrix becomes 0 x 0, yet the
      // two reals calls still read their mode bytes.
      if (2 * std::int64_t{rows} * cols > budget_.elements) rows = cols = 0;
      const std::int64_t n = std::int64_t{rows} * cols;
      take_elements(2 * n);
      std::vector<double> re = reals(n), im = reals(n);
      return Value::complex(rows, cols, std::move(re), std::move(im));
    }
  }
}

// ---- encoding ------------------------------------------------------------------

void Encoder::real(double v) {
  std::uint8_t b = 0;
  if (small_integer_byte(v, b)) return out_.byte(b);
  // Fractions such as 1.25 take this path: 5 quarters give 128 + 5 + 32 = 165, which decodes as
  // (37 - 32) / 4. Whole numbers from -64 to 63 have returned already. The test on v leaves -0.0
  // to the table, as a quarter byte would lose its sign.
  const double quarters = v * 4.0;
  if (quarters >= -32 && quarters <= 31 && quarters == std::trunc(quarters) && v != 0.0)
    return out_.byte(static_cast<std::uint8_t>(kQuarterBase + static_cast<int>(quarters) + 32));
  for (std::size_t i = 0; i < kSpecialReals.size(); ++i)
    if (same_real(v, kSpecialReals[i])) return out_.byte(static_cast<std::uint8_t>(kSpecialBase + i));
  out_.byte(kRawReal);
  out_.raw(v);
}

void Encoder::integer(std::int32_t v) {
  std::uint8_t b = 0;
  if (small_integer_byte(v, b)) return out_.byte(b);
  for (std::size_t i = 0; i < kSpecialInts.size(); ++i)
    if (kSpecialInts[i] == v) return out_.byte(static_cast<std::uint8_t>(kSpecialIntBase + i));
  out_.byte(kRawInt);
  out_.raw(v);
}

void Encoder::text(const std::string &s) {
  for (std::size_t i = 0; i < kDictionarySize; ++i)
    if (kDictionary[i] == s) return out_.byte(static_cast<std::uint8_t>(i));
  // Raw lengths reach 62; 63 would give 0xC0 + 63 = 0xFF, the long-text marker. Dictionary words
  // have returned already, whatever their length.
  if (s.size() >= kLongText - kRawText) throw std::invalid_argument("text too long to encode");
  out_.byte(static_cast<std::uint8_t>(kRawText + s.size()));
  for (char c : s) out_.byte(static_cast<std::uint8_t>(c));
}

void Encoder::dimension(int n) {
  if (n >= 0 && n < kSmallDimensions) return out_.byte(static_cast<std::uint8_t>(n));
  for (std::size_t i = 0; i < kLargeDimensions.size(); ++i)
    if (kLargeDimensions[i] == n) return out_.byte(static_cast<std::uint8_t>(kSmallDimensions + i));
  throw std::invalid_argument("dimension not encodable: " + std::to_string(n));
}

void Encoder::reals(const std::vector<double> &x) {
  // Mode 0, element by element, can represent any vector, whereas the other modes only fit
  // patterns.
  out_.byte(0);
  for (double v : x) real(v);
}

void Encoder::integers(const std::vector<std::int32_t> &x) {
  out_.byte(0);
  for (std::int32_t v : x) integer(v);
}

void Encoder::value(const Value &v) {
  switch (v.kind()) {
    case Value::Kind::Real:
      // Tested first because the later branches write the real parts only and would drop the
      // imaginary ones.
      if (v.is_complex()) {
        out_.byte(kComplex);
        dimension(v.rows());
        dimension(v.cols());
        reals(v.reals());
        reals(v.imag());
      } else if (v.rows() == 1 && v.cols() == 1) {
        out_.byte(kScalar);
        real(v.reals()[0]);
      } else if (v.rows() == 1) {
        out_.byte(kRow);
        dimension(v.cols());
        reals(v.reals());
      } else {
        out_.byte(kMatrix);
        dimension(v.rows());
        dimension(v.cols());
        reals(v.reals());
      }
      return;
    case Value::Kind::String:
      if (v.rows() == 1 && v.cols() == 1) {
        out_.byte(kString);
        text(v.texts()[0]);
        return;
      }
      if (v.rows() > kMaxStringRows || v.cols() > kMaxStringCols)
        throw std::invalid_argument("string matrix too large to encode");
      out_.byte(kStringMatrix);
      out_.byte(static_cast<std::uint8_t>(v.rows()));
      out_.byte(static_cast<std::uint8_t>(v.cols()));
      for (const auto &t : v.texts()) text(t);
      return;
    case Value::Kind::List:
      if (v.items().size() > kMaxListItems) throw std::invalid_argument("list too long to encode");
      out_.byte(kList);
      out_.byte(static_cast<std::uint8_t>(v.items().size()));
      for (const auto &item : v.items()) value(item);
      return;
    case Value::Kind::TypedList: {
      const Value &header = v.items().front();
      const std::size_t fields = v.items().size() - 1;
      if (fields > kMaxFields) throw std::invalid_argument("typed list too long to encode");
      // The compact form needs the type and then one name per field: with two fields the header
      // must be a 1 x 3 string row. Any other header is written as a value of its own under
      // kRawTypedList.
      if (header.kind() == Value::Kind::String && header.rows() == 1 &&
          static_cast<std::size_t>(header.cols()) == v.items().size()) {
        out_.byte(kTypedList);
        out_.byte(static_cast<std::uint8_t>(fields));
        text(header.texts()[0]);
        for (std::size_t i = 1; i <= fields; ++i) {
          text(header.texts()[i]);
          value(v.items()[i]);
        }
      } else {
        out_.byte(kRawTypedList);
        value(header);
        out_.byte(static_cast<std::uint8_t>(fields));
        for (std::size_t i = 1; i <= fields; ++i) value(v.items()[i]);
      }
      return;
    }
    case Value::Kind::Other:
      // The index is written and not the type word, since the decoder looks the byte up in
      // kOtherTypes.
      for (std::size_t i = 0; i < kOtherTypes.size(); ++i)
        if (kOtherTypes[i] == v.type_word()) {
          out_.byte(kOther);
          out_.byte(static_cast<std::uint8_t>(i));
          return;
        }
      throw std::invalid_argument("host type not encodable");
  }
}

}  // namespace ovrin::fuzz
