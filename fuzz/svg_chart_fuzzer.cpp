// The SVG charts: panels of curves and colour maps with values and labels
// from the fuzzer's bytes, extremes included (NaN, infinities, ranges one
// ulp wide or wider than a double spans).
//
// Input: a stream of fields read in order; a number is 8 raw bytes (any
// double), a count one byte, a label a count then that many bytes.
//
// The page must come in time bounded by the panels' sizes (no loop over a
// range's values), be no larger than its content warrants, and be text an
// XML reader takes: well-formed UTF-8 without the control characters XML
// 1.0 refuses.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "formats/svg_chart.h"
#include "formats/utf8_text.h"

namespace {

using namespace ovrin::formats;

class Reader {
 public:
  Reader(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  double number() {
    std::uint8_t bytes[8] = {};
    for (auto &b : bytes) b = byte();
    double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
  }
  std::string label() {
    std::string s;
    for (int n = byte() % 24; n > 0 && at_ < size_; --n) s += static_cast<char>(byte());
    return s;
  }
  std::vector<double> numbers(int n) {
    std::vector<double> v;
    for (int k = 0; k < n; ++k) v.push_back(number());
    return v;
  }

 private:
  const std::uint8_t *data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

[[noreturn]] void broken(const char *what) {
  std::fprintf(stderr, "svg chart fuzzer: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  Reader in(data, size);
  const std::string title = in.label();
  std::vector<CurvePanel> curves(in.byte() % 5);
  std::size_t values = 0;
  for (auto &p : curves) {
    p.title = in.label();
    p.x_label = in.label();
    p.y_label = in.label();
    p.x_min = in.number();
    p.x_max = in.number();
    for (int c = in.byte() % 4; c > 0; --c) {
      const int n = in.byte() % 64;
      p.curves.push_back({in.label(), in.numbers(n), in.numbers(n)});
      values += static_cast<std::size_t>(n);
    }
    for (int s = in.byte() % 4; s > 0; --s) p.spikes.push_back({in.label(), in.number(), in.number()});
    for (int n = in.byte() % 3; n > 0; --n) p.notes.push_back(in.label());
  }
  std::vector<SurfacePanel> surfaces(in.byte() % 3);
  for (auto &p : surfaces) {
    p.title = in.label();
    p.x_label = in.label();
    p.y_label = in.label();
    const int nx = in.byte() % 16, ny = in.byte() % 16;
    p.x = in.numbers(nx);
    p.y = in.numbers(ny);
    p.z = in.numbers(nx * ny);
    values += static_cast<std::size_t>(nx * ny);
  }

  const std::string svg = render_charts(title, curves, surfaces);
  // A page, a legend bar and a few hundred bytes per panel, label and value.
  if (svg.size() > 20000 + 400 * (curves.size() + surfaces.size()) * 80 + 200 * values + 8 * size)
    broken("a page larger than its content");
  for (std::size_t at = 0; at < svg.size();) {
    const Utf8Char c = utf8_char_at(svg, at);
    if (c.length == 0) broken("malformed UTF-8");
    if ((c.code < 0x20 && c.code != '\t' && c.code != '\n' && c.code != '\r') || c.code == 0xFFFE ||
        c.code == 0xFFFF)
      broken("a character XML 1.0 refuses");
    at += c.length;
  }
  return 0;
}
