// The sample reader: the whole text read at once and the same text read as
// a stream in chunks of any sizes give the same samples to the bit, or the
// same message after the same samples. The first bytes choose the line
// limit and the chunk sizes; the rest is the text.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "formats/format_error.h"
#include "formats/sample_stream.h"
#include "formats/samples.h"
#include "fuzz_support.h"

namespace {

using ovrin::formats::FormatError;

struct Reading {
  std::int64_t rows = 0;
  std::int64_t cols = 0;
  std::vector<double> row_major;
  std::optional<std::string> error;
};

Reading whole(std::string_view text) {
  Reading r;
  try {
    const auto m = ovrin::formats::parse_samples(text, "fuzz.csv");
    r.rows = m.rows;
    r.cols = m.cols;
    for (std::int64_t i = 0; i < m.rows; ++i)
      for (std::int64_t j = 0; j < m.cols; ++j)
        r.row_major.push_back(m.column_major[static_cast<std::size_t>(j * m.rows + i)]);
  } catch (const FormatError &e) {
    r.error = e.what();
  }
  return r;
}

Reading streamed(std::string_view text, std::string_view chunk_sizes) {
  Reading r;
  std::istringstream in{std::string(text)};
  ovrin::formats::SampleStream stream(in, "fuzz.csv");
  ovrin::formats::SampleChunk chunk;
  try {
    for (std::size_t k = 0;; ++k) {
      const std::int64_t max_rows =
          chunk_sizes.empty() ? 1 : 1 + static_cast<unsigned char>(chunk_sizes[k % chunk_sizes.size()]) % 8;
      const std::int64_t n = stream.read(max_rows, chunk);
      if (n == 0) break;
      if (n > max_rows || chunk.rows != n ||
          chunk.row_major.size() != static_cast<std::size_t>(n * chunk.cols))
        ovrin::fuzz::broken("a chunk of the wrong shape", {});
      r.rows += n;
      r.cols = chunk.cols;
      r.row_major.insert(r.row_major.end(), chunk.row_major.begin(), chunk.row_major.end());
    }
    if (r.rows == 0) r.cols = chunk.cols;
  } catch (const FormatError &e) {
    r.error = e.what();
  }
  return r;
}

bool same(const Reading &a, const Reading &b) {
  if (a.error || b.error) return a.error == b.error;
  if (a.rows != b.rows || a.cols != b.cols || a.row_major.size() != b.row_major.size())
    return false;
  for (std::size_t i = 0; i < a.row_major.size(); ++i)
    if (std::bit_cast<std::uint64_t>(a.row_major[i]) != std::bit_cast<std::uint64_t>(b.row_major[i]))
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 2) return 0;
  // A line limit from 1 to 256 bytes, or the default.
  const std::string limit = data[0] == 0 ? "" : std::to_string(data[0]);
  setenv("OVRIN_SAMPLE_LINE_BYTES", limit.c_str(), 1);
  const std::size_t chunk_bytes = data[1] % 8;
  if (size < 2 + chunk_bytes) return 0;
  const std::string_view chunks(reinterpret_cast<const char *>(data) + 2, chunk_bytes);
  const std::string_view text(reinterpret_cast<const char *>(data) + 2 + chunk_bytes,
                              size - 2 - chunk_bytes);
  const Reading at_once = whole(text);
  const Reading in_chunks = streamed(text, chunks);
  if (!same(at_once, in_chunks))
    ovrin::fuzz::broken("the stream and the whole text differ: " + at_once.error.value_or("") +
                            " / " + in_chunks.error.value_or(""),
                        {});
  return 0;
}
