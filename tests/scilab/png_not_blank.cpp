// png_not_blank FILE...: exits 0 when every PNG file is a real picture, 1
// otherwise, naming the file. A picture passes when at least 1 % of its
// pixels differ from its most common colour (the background) and it holds
// at least three colours: an empty or one-colour file from a graphics
// export that drew nothing fails.
#include <png.h>

#include <cstdio>
#include <cstdint>
#include <map>
#include <vector>

namespace {

bool real_picture(const char *path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) {
    std::fprintf(stderr, "%s: not a readable PNG file\n", path);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  const std::size_t pixels = std::size_t{image.width} * image.height;
  if (pixels == 0 || pixels > (std::size_t{1} << 28)) {
    std::fprintf(stderr, "%s: %u x %u pixels\n", path, image.width, image.height);
    png_image_free(&image);
    return false;
  }
  std::vector<std::uint8_t> rgb(pixels * 3);
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "%s: cannot decode\n", path);
    return false;
  }
  std::map<std::uint32_t, std::size_t> colours;
  for (std::size_t i = 0; i < pixels; ++i)
    ++colours[(std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) |
              rgb[3 * i + 2]];
  std::size_t background = 0;
  for (const auto &[colour, count] : colours) background = count > background ? count : background;
  const double drawn = static_cast<double>(pixels - background) / static_cast<double>(pixels);
  if (colours.size() < 3 || drawn < 0.01) {
    std::fprintf(stderr, "%s: blank (%zu colours, %.2f %% drawn)\n", path, colours.size(),
                 100 * drawn);
    return false;
  }
  std::printf("%s: %u x %u, %zu colours, %.1f %% drawn\n", path, image.width, image.height,
              colours.size(), 100 * drawn);
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE.png...\n", argv[0]);
    return 2;
  }
  bool all = true;
  for (int i = 1; i < argc; ++i) all = real_picture(argv[i]) && all;
  return all ? 0 : 1;
}
