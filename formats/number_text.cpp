#include "formats/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

namespace ovrin::formats {

char *write_real(char *out, double v) {
  auto text = [out](std::string_view t) {
    std::memcpy(out, t.data(), t.size());
    return out + t.size();
  };
  // Zero, the most frequent firing strength, as to_chars writes it.
  if (v == 0) return text(std::signbit(v) ? "-0" : "0");
  if (std::isnan(v)) return text("nan");
  if (std::isinf(v)) return text(v > 0 ? "inf" : "-inf");
  const auto [end, ec] = std::to_chars(out, out + kRealTextBytes, v);
  if (ec != std::errc()) return text("nan");  // cannot happen: the room holds any double
  return end;
}

std::string format_real(double v) {
  std::array<char, kRealTextBytes> buffer{};
  return std::string(buffer.data(), write_real(buffer.data(), v));
}

std::optional<double> parse_real(std::string_view text) {
  // from_chars takes no leading '+' and no hexadecimal prefix; a leading
  // '+' is allowed here, "0x..." stays refused (from_chars reads "0").
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  double v = 0;
  const char *first = text.data();
  const char *last = first + text.size();
  const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
  if (end != last) return std::nullopt;
  // A literal beyond the range of doubles is still a number: strtod rounds
  // it to an infinity or to zero (or a subnormal) as the C library does.
  if (ec == std::errc::result_out_of_range) return std::strtod(std::string(text).c_str(), nullptr);
  if (ec != std::errc()) return std::nullopt;
  // One NaN whatever its sign or payload ("-nan", "nan(1)"): it is written
  // back as "nan", and reads back to the same bits.
  if (std::isnan(v)) return std::numeric_limits<double>::quiet_NaN();
  return v;
}

}  // namespace ovrin::formats
