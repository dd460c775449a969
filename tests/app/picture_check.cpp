// picture_check FILE.png MIN_COLOURS [WIDTH HEIGHT [MIN_SCENE_SHARE]]: exits 0 when the PNG loads,
// has the size asked for, holds at least that many distinct colours and, when asked, at least
// that share of pixels that are not sky: a sky gradient alone has plenty of colours, but all of
// them have more blue than red or green, which no grass, character, coin or white panel has.

#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <unordered_set>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: picture_check FILE.png MIN_COLOURS [WIDTH HEIGHT [MIN_SCENE_SHARE]]\n");
    return 2;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 4);
  if (!pixels) {
    std::fprintf(stderr, "picture_check: cannot read %s (%s)\n", argv[1], stbi_failure_reason());
    return 1;
  }
  std::unordered_set<std::uint32_t> colours;
  std::size_t scene = 0;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* p = pixels + i * 4;
    colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
    if (p[2] <= p[0] || p[2] <= p[1]) ++scene;
  }
  stbi_image_free(pixels);
  const long wanted = std::atol(argv[2]);
  const double share = count ? static_cast<double>(scene) / static_cast<double>(count) : 0.0;
  std::printf("%s: %d x %d, %zu distinct colours, %.1f %% not sky\n", argv[1], width, height, colours.size(),
              share * 100);
  if (argc == 6 && share < std::atof(argv[5])) {
    std::fprintf(stderr, "picture_check: less than %s of the picture is anything but sky\n", argv[5]);
    return 1;
  }
  if (argc >= 5 && (width != std::atoi(argv[3]) || height != std::atoi(argv[4]))) {
    std::fprintf(stderr, "picture_check: expected %s x %s\n", argv[3], argv[4]);
    return 1;
  }
  if (static_cast<long>(colours.size()) < wanted) {
    std::fprintf(stderr, "picture_check: fewer than %ld colours: a blank or nearly blank frame\n", wanted);
    return 1;
  }
  return 0;
}
