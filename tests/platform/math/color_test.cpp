/*
 * Checks the parsing of hex color text and the arithmetic on four float channels. Parsing returns
 * an optional, which is empty for text that does not match the accepted forms exactly. Blending
 * and arithmetic treat alpha like the other channels, and the unclamped operations may leave the 0
 * to 1 range.
 */
#include "platform/math/color.h"

#include <string_view>

#include <gtest/gtest.h>

#include "math_test_helpers.h"

namespace platform {
namespace ZUMBLY_TEST_UNIT {

using testing_math::Near;

TEST(Color, FromHexReadsSixAndEightDigitForms) {
  struct Case {
    std::string_view text;
    Color expected;
  };
  // Each digit pair is divided by 255, so 80 becomes 128 / 255. Six digits imply an alpha of 1,
  // the leading # is optional, and letter case does not matter.
  const Case cases[] = {
      {"#FF0000", Color::red()},
      {"#000000", Color::black()},
      {"#ffffff", Color::white()},
      {"#00FF0080", {0, 1, 0, 128.0f / 255.0f}},
      {"#336699", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
      {"#aBcDeF00", {0xAB / 255.0f, 0xCD / 255.0f, 0xEF / 255.0f, 0}},
      {"336699", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Color> parsed = Color::FromHex(c.text);
    // This must be an ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(Near(*parsed, c.expected));
  }
}

TEST(Color, FromHexRejectsMalformedText) {
  // The last entry holds an embedded NUL, so it passes its length of 7 explicitly. Its literal is
  // split because an octal escape takes up to three digits and would otherwise swallow the zeros
  // after it.
  const std::string_view cases[] = {
      "",
      "#",
      "#FFF",
      "#FFFF",
      "#FF00000",
      "#FF0000F",
      "#FF0000FF00",
      "#GG0000",
      "#FF 000",
      "##FF0000",
      "#FF0000 ",
      " #FF0000",
      "#-F0000",
      "#0x1234",
      std::string_view("#FF\0"
                       "000",
                       7),
  };
  for (const std::string_view text : cases) {
    SCOPED_TRACE(::testing::Message() << '"' << text << '"');
    EXPECT_FALSE(Color::FromHex(text).has_value());
  }
}

TEST(Color, LerpClampsAndLerpUnclampedExtrapolates) {
  const Color from{0.2f, 0.4f, 0.6f, 1.0f};
  const Color to{0.4f, 0.2f, 0.6f, 0.0f};
  EXPECT_TRUE(Near(Color::Lerp(from, to, 0.5f), {0.3f, 0.3f, 0.6f, 0.5f}));
  EXPECT_EQ(Color::Lerp(from, to, 2.0f), to);
  EXPECT_EQ(Color::Lerp(from, to, -2.0f), from);
  // Extrapolated channels are not cut back to 0 to 1: alpha is 1 + (0 - 1) * 2 = -1.
  EXPECT_TRUE(Near(Color::LerpUnclamped(from, to, 2.0f), {0.6f, 0.0f, 0.6f, -1.0f}));
}

TEST(Color, ArithmeticCoversAlpha) {
  EXPECT_EQ(Color::white() * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(Color::red() * Color(0.5f, 1, 1, 0.25f), Color(0.5f, 0, 0, 0.25f));
  // Both operands are opaque, so alpha sums to 2 and stays there.
  EXPECT_EQ(Color::red() + Color::blue(), (Color{1, 0, 1, 2}));
  // With three components given, alpha defaults to 1.
  EXPECT_EQ((Color{0.1f, 0.2f, 0.3f}).a, 1.0f);
}

}  // namespace ZUMBLY_TEST_UNIT
}  // namespace platform
