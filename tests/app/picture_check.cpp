// picture_check FILE.png MIN_COLOURS [WIDTH HEIGHT]: exits 0 when the PNG loads, has the size
// asked for, and holds at least that many distinct colours, so that a smoke run's screenshot is
// known to show a scene rather than a cleared or empty frame.

#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <unordered_set>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: picture_check FILE.png MIN_COLOURS [WIDTH HEIGHT]\n");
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
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* p = pixels + i * 4;
    colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
  }
  stbi_image_free(pixels);
  const long wanted = std::atol(argv[2]);
  std::printf("%s: %d x %d, %zu distinct colours\n", argv[1], width, height, colours.size());
  if (argc == 5 && (width != std::atoi(argv[3]) || height != std::atoi(argv[4]))) {
    std::fprintf(stderr, "picture_check: expected %s x %s\n", argv[3], argv[4]);
    return 1;
  }
  if (static_cast<long>(colours.size()) < wanted) {
    std::fprintf(stderr, "picture_check: fewer than %ld colours: a blank or nearly blank frame\n", wanted);
    return 1;
  }
  return 0;
}
