#include "platform/render/mip_chain.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
namespace ZUMBLY_TEST_UNIT {

std::vector<std::uint8_t> Picture(int width, int height, auto texel) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto rgba = texel(x, y);
      pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    }
  }
  return pixels;
}

struct SizeCase {
  const char* name;
  int width, height;
  int nextWidth, nextHeight;
  int levels;  // below the picture, down to 1 x 1
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class MipSizes : public ::testing::TestWithParam<SizeCase> {};

// Each level halves (rounding down, never below 1), and the chain ends at 1 x 1 as GL counts it.
TEST_P(MipSizes, HalveDownToOneTexel) {
  const SizeCase& c = GetParam();
  const auto pixels = Picture(c.width, c.height, [](int, int) { return std::array<std::uint8_t, 4>{9, 8, 7, 6}; });
  const MipLevel next = NextMipLevel(pixels, c.width, c.height);
  EXPECT_EQ(next.width, c.nextWidth);
  EXPECT_EQ(next.height, c.nextHeight);
  EXPECT_EQ(next.pixels.size(), static_cast<std::size_t>(c.nextWidth * c.nextHeight * 4));
  const auto chain = MipChain(pixels, c.width, c.height);
  ASSERT_EQ(static_cast<int>(chain.size()), c.levels);
  if (!chain.empty()) {
    EXPECT_EQ(chain.back().width, 1);
    EXPECT_EQ(chain.back().height, 1);
  }
  // A flat colour stays that colour at every level.
  for (const MipLevel& level : chain) {
    for (std::size_t i = 0; i < level.pixels.size(); i += 4) {
      ASSERT_EQ(level.pixels[i], 9);
      ASSERT_EQ(level.pixels[i + 3], 6);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Textures, MipSizes,
                         ::testing::Values(SizeCase{"OneTexel", 1, 1, 1, 1, 0},
                                           SizeCase{"Square", 128, 128, 64, 64, 7},
                                           SizeCase{"Wide", 360, 140, 180, 70, 8},
                                           SizeCase{"OddSquare", 181, 181, 90, 90, 7},
                                           SizeCase{"OneRow", 96, 1, 48, 1, 6},
                                           SizeCase{"ThreeByFive", 3, 5, 1, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The mean of the texels covered, rounded; an odd last column or row belongs to its neighbour, so a
// bright texel there is not lost.
TEST(MipLevels, AverageTheTexelsTheyCover) {
  // 2 x 2 -> one texel: (0 + 10 + 20 + 31) / 4 = 15.25 -> 15; alpha 255 stays 255.
  const std::vector<std::uint8_t> square = {0, 0, 0, 255, 10, 10, 10, 255, 20, 20, 20, 255, 31, 31, 31, 255};
  EXPECT_EQ(NextMipLevel(square, 2, 2).pixels, (std::vector<std::uint8_t>{15, 15, 15, 255}));

  // 3 x 1 -> one texel over all three: (0 + 0 + 255) / 3 = 85.
  const std::vector<std::uint8_t> row = {0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255};
  EXPECT_EQ(NextMipLevel(row, 3, 1).pixels, (std::vector<std::uint8_t>{85, 85, 85, 85}));

  // 4 x 2 with a left half black and a right half white: two texels, one of each.
  const auto halves = Picture(4, 2, [](int x, int) {
    const std::uint8_t v = x < 2 ? 0 : 255;
    return std::array<std::uint8_t, 4>{v, v, v, 255};
  });
  EXPECT_EQ(NextMipLevel(halves, 4, 2).pixels, (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 255, 255}));

  // Channels stay apart.
  const std::vector<std::uint8_t> channels = {200, 0, 0, 0, 0, 200, 0, 0, 0, 0, 200, 0, 0, 0, 0, 200};
  EXPECT_EQ(NextMipLevel(channels, 2, 2).pixels, (std::vector<std::uint8_t>{50, 50, 50, 50}));
}

}  // namespace ZUMBLY_TEST_UNIT
}  // namespace platform
