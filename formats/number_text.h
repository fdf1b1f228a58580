// Reals as text in system and sample files: the shortest decimal that reads
// back to the same double, and a strict reader for one number.
#ifndef OVRIN_FORMATS_NUMBER_TEXT_H
#define OVRIN_FORMATS_NUMBER_TEXT_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ovrin::formats {

// The shortest text that reads back to exactly `v` ("0.1", "-2.5e-07"); NaN
// and the infinities are "nan", "inf" and "-inf".
std::string format_real(double v);

// Room that write_real needs: enough for the text of any double.
inline constexpr std::size_t kRealTextBytes = 32;

// Writes format_real(v) at `out`, which has room for kRealTextBytes, and
// returns the end of the text: for writers of many numbers, with no string
// made per number.
char *write_real(char *out, double v);

// One real number, the whole of `text` (no blanks around it): decimal or
// exponent notation with an optional sign, "nan", "inf", "infinity" in any
// case (every NaN gives the one quiet NaN). Anything else gives nothing.
std::optional<double> parse_real(std::string_view text);

}  // namespace ovrin::formats

#endif
