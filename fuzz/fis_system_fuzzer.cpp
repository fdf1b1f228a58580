// The FIS reader and writer: whatever the reader accepts, the writer writes,
// and that text reads back to the same system to the bit and is written
// again to the same text. A refusal is one FormatError, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/fis_system.h"
#include "formats/format_error.h"
#include "fuzz_support.h"
#include "same_value.h"

namespace {

using ovrin::host::Value;

std::string written(const Value &system, const char *stage) {
  try {
    return ovrin::formats::write_system_fis(system, "system");
  } catch (const ovrin::formats::FormatError &e) {
    ovrin::fuzz::broken(std::string(stage) + ": the writer refuses what the reader gave: " +
                            e.what(),
                        {});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  Value first;
  try {
    first = ovrin::formats::parse_system_fis(text, "fuzz.fis");
  } catch (const ovrin::formats::FormatError &) {
    return 0;
  }
  const std::string text1 = written(first, "first");
  Value second;
  try {
    second = ovrin::formats::parse_system_fis(text1, "written.fis");
  } catch (const ovrin::formats::FormatError &e) {
    ovrin::fuzz::broken(std::string("the reader refuses what the writer wrote: ") + e.what(), {});
  }
  // A file without a system name is written with the fallback one.
  if (first.field("name") == nullptr) second.remove_field("name");
  if (!ovrin::fuzz::same_value(first, second))
    ovrin::fuzz::broken("written and read back, the system differs:\n" + text1, {});
  if (written(second, "second") != text1)
    ovrin::fuzz::broken("written twice, the texts differ:\n" + text1, {});
  return 0;
}
