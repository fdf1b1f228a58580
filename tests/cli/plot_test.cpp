// ovrin plot, looked at as a person would: the SVG is rendered to PNG with
// rsvg-convert, and the picture must show curves and, for two inputs, a
// colour map.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <png.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "cli_testing.h"

namespace ovrin::cli::testing {
namespace {

// An RGB picture read with libpng's simplified API. libpng is loaded at run
// time (it comes with rsvg-convert), so the test program needs no link
// dependency of its own.
struct Picture {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<unsigned char> rgb;

  unsigned pixel(unsigned x, unsigned y) const {
    const std::size_t at = (std::size_t{y} * width + x) * 3;
    return (unsigned{rgb[at]} << 16) | (unsigned{rgb[at + 1]} << 8) | rgb[at + 2];
  }
};

bool read_png(const std::string &path, Picture &picture) {
  static void *libpng = dlopen("libpng16.so.16", RTLD_NOW | RTLD_LOCAL);
  if (libpng == nullptr) return false;
  const auto begin = reinterpret_cast<decltype(&png_image_begin_read_from_file)>(
      dlsym(libpng, "png_image_begin_read_from_file"));
  const auto finish =
      reinterpret_cast<decltype(&png_image_finish_read)>(dlsym(libpng, "png_image_finish_read"));
  const auto release = reinterpret_cast<decltype(&png_image_free)>(dlsym(libpng, "png_image_free"));
  if (begin == nullptr || finish == nullptr || release == nullptr) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!begin(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  picture.width = image.width;
  picture.height = image.height;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  const bool ok = finish(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
  release(&image);
  return ok;
}

// Plots a system and renders the page to PNG.
Picture rendered_plot(const std::string &system, const std::string &name) {
  const std::string svg = temp_path(name + ".svg");
  const std::string png = temp_path(name + ".png");
  const CommandResult r = ovrin({"plot", system, "-o", svg});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string command = "rsvg-convert '" + svg + "' -o '" + png + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  Picture picture;
  EXPECT_TRUE(read_png(png, picture)) << png;
  return picture;
}

struct Census {
  double inked = 0;           // share of pixels that are not white or near white
  std::size_t colours = 0;    // distinct colours
};

Census census(const Picture &p, unsigned x0, unsigned y0, unsigned x1, unsigned y1) {
  std::set<unsigned> colours;
  std::size_t inked = 0;
  std::size_t total = 0;
  for (unsigned y = y0; y < y1 && y < p.height; ++y)
    for (unsigned x = x0; x < x1 && x < p.width; ++x) {
      const unsigned c = p.pixel(x, y);
      colours.insert(c);
      const unsigned r = c >> 16, g = (c >> 8) & 0xff, b = c & 0xff;
      if (r < 235 || g < 235 || b < 235) ++inked;
      ++total;
    }
  return {total ? static_cast<double>(inked) / static_cast<double>(total) : 0, colours.size()};
}

TEST(Plot, TwoInputSystemShowsCurvesAndAColourMap) {
  for (const char *name : {"tipper", "sugeno"}) {
    SCOPED_TRACE(name);
    const Picture p = rendered_plot(example(std::string(name) + ".json"), name);
    ASSERT_GT(p.width, 800u);
    ASSERT_GT(p.height, 600u);
    // The upper half holds the input panels: lines and text on white.
    const Census curves = census(p, 0, 0, p.width, p.height / 2);
    EXPECT_GT(curves.inked, 0.02);
    EXPECT_GT(curves.colours, 20u);
    // The lower right quarter holds the colour map: mostly ink, many shades.
    const Census map = census(p, p.width / 2, p.height * 5 / 8, p.width, p.height * 7 / 8);
    EXPECT_GT(map.inked, 0.4);
    EXPECT_GT(map.colours, 100u);
  }
}

TEST(Plot, ThreeInputSystemShowsCurvesOnly) {
  const Picture p = rendered_plot(example("controller25.json"), "controller25");
  EXPECT_GT(census(p, 0, 0, p.width, p.height).inked, 0.02);
  // No colour map: the page is mostly white.
  EXPECT_LT(census(p, 0, 0, p.width, p.height).inked, 0.3);
}

TEST(Plot, OneInputSystemShowsItsOutputAgainstTheInput) {
  const std::string system = write_file("one_input.json", R"({
    "name": "a <one> & only",
    "type": "m", "SNorm": "max", "TNorm": "min", "Comp": "one",
    "ImpMethod": "min", "AggMethod": "max", "defuzzMethod": "centroide",
    "input": [{"name": "x<y", "range": [0, 1],
               "mf": [{"name": "low & \"small\"", "type": "zmf", "par": [0.2, 0.8]},
                      {"name": "high", "type": "smf", "par": [0.2, 0.8]}]}],
    "output": [{"name": "z", "range": [0, 1],
                "mf": [{"name": "down", "type": "trimf", "par": [-1, 0, 1]},
                       {"name": "up", "type": "trimf", "par": [0, 1, 2]}]}],
    "rule": [[1, 1, 1, 1], [2, 2, 1, 1]]
  })");
  const std::string svg = temp_path("one_input_text.svg");
  ASSERT_EQ(ovrin({"plot", system, "-o", svg}).status, 0);
  const std::string text = read_file(svg);
  EXPECT_NE(text.find("low &amp; &quot;small&quot;"), std::string::npos);
  EXPECT_NE(text.find("z against x&lt;y"), std::string::npos);
  // Names with markup characters still render: the file is well-formed.
  const Picture p = rendered_plot(system, "one_input");
  EXPECT_GT(census(p, 0, 0, p.width, p.height).inked, 0.02);
}

}  // namespace
}  // namespace ovrin::cli::testing
