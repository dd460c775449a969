// Images and sprites: where a sprite is drawn, fills, and refused pixel data.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/testing/harness.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "ui_test_scene.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// One canvas holding a single 400 by 200 image. The scene builder runs inside LoadScene, so the
// image pointer is set once the constructor returns. The builder captures this, so a rig must stay
// where it was built.
struct ImageRig {
  Harness harness;
  Image* image = nullptr;
  ImageRig() {
    harness.RegisterScene(0, [this](Engine& engine) {
      Canvas& canvas = uitest::MakeCanvas(engine);
      image = &uitest::MakeImage(engine, canvas.transform(), "icon", {100, 100, 400, 200});
    });
    harness.LoadScene(0);
  }
};

// The origin is read along the fill method's axis: 0 starts at the left or bottom, 1 at the right
// or top.
struct FillCase {
  std::string name;
  ImageType type;
  FillMethod method;
  int origin;
  float amount;
  bool preserveAspect;
  Rect expected;
};

TEST(ImageDrawing, AspectFittingAndStraightFillsGiveTheCoveredRect) {
  Sprite square("coin", 64, 64);
  const Rect box{100, 100, 400, 200};
  // The square sprite fitted into the 400 x 200 box becomes 200 x 200, with x at 100 + (400 - 200)
  // / 2 = 200. A quarter fill from the right is 100 wide and starts at 100 + 400 - 100 = 400.
  const std::vector<FillCase> cases = {
      {"stretched", ImageType::Simple, FillMethod::Horizontal, 0, 1, false, box},
      {"aspect kept, centred", ImageType::Simple, FillMethod::Horizontal, 0, 1, true, {200, 100, 200, 200}},
      {"sliced ignores the aspect", ImageType::Sliced, FillMethod::Horizontal, 0, 1, true, box},
      {"filled from the left",
       ImageType::Filled,
       FillMethod::Horizontal,
       0,
       0.25f,
       false,
       {100, 100, 100, 200}},
      {"filled from the right",
       ImageType::Filled,
       FillMethod::Horizontal,
       1,
       0.25f,
       false,
       {400, 100, 100, 200}},
      {"filled from the top", ImageType::Filled, FillMethod::Vertical, 1, 0.5f, false, {100, 200, 400, 100}},
      {"filled within the fitted rect",
       ImageType::Filled,
       FillMethod::Vertical,
       0,
       0.5f,
       true,
       {200, 100, 200, 100}},
      {"radial fills are swept by the painter", ImageType::Filled, FillMethod::Radial360, 0, 0.3f, false,
       box},
      {"over-full fills stop at full", ImageType::Filled, FillMethod::Horizontal, 0, 7, false, box},
  };
  ImageRig rig;
  rig.image->sprite = &square;
  // One image serves all cases, so each pass sets every property a case can change; a new column
  // needs its assignment here too.
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    rig.image->type = c.type;
    rig.image->fillMethod = c.method;
    rig.image->fillOrigin = c.origin;
    rig.image->SetFillAmount(c.amount);
    rig.image->preserveAspect = c.preserveAspect;
    EXPECT_EQ(rig.image->FilledRect(rig.image->rectTransform()->canvasRect()), c.expected);
  }
  // NaN fails every ordered comparison, so a plain clamp could let it through; it has to end as an
  // empty fill.
  rig.image->SetFillAmount(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(rig.image->fillAmount(), 0.0f);
}

TEST(ImageDrawing, AnImageWhoseSpriteIsGoneDrawsPlainColour) {
  ImageRig rig;
  {
    // The inner block destroys the sprite while the image still refers to it.
    Sprite wide("banner", 400, 100);
    rig.image->sprite = &wide;
    rig.image->preserveAspect = true;
    // At full width the banner is 100 high, and the spare 100 is split evenly, giving y = 50.
    EXPECT_EQ(rig.image->DrawRect({0, 0, 400, 200}), (Rect{0, 50, 400, 100}));
  }
  EXPECT_FALSE(rig.image->sprite);
  // preserveAspect is still on, but without a sprite there is no aspect to keep, so the whole rect
  // is used.
  EXPECT_EQ(rig.image->DrawRect({0, 0, 400, 200}), (Rect{0, 0, 400, 200}));
}

TEST(SpritePixels, PixelsMustMatchTheSizeAndBordersFitTheSprite) {
  Harness harness;  // sprites report through the running engine's log
  Sprite badge("badge", 2, 2, std::vector<std::uint8_t>(16, 255));
  EXPECT_TRUE(badge.hasPixels());
  const std::uint64_t before = badge.version();
  // 2 x 2 pixels of 4 bytes need 16. A refused call keeps both the old pixels and the version.
  EXPECT_FALSE(badge.SetPixels(std::vector<std::uint8_t>(15, 0)));
  EXPECT_EQ(badge.pixels(), std::vector<std::uint8_t>(16, 255));
  EXPECT_EQ(badge.version(), before);
  EXPECT_TRUE(harness.Engine().log().Contains("15 bytes of pixels given, 2 x 2 RGBA8 needs 16"));
  // An empty vector is accepted as clearing the pixels, and counts as a change.
  EXPECT_TRUE(badge.SetPixels({}));
  EXPECT_FALSE(badge.hasPixels());
  EXPECT_GT(badge.version(), before);

  Sprite panel("panel", 100, 60);
  // The negative side becomes 0, and the two 40s, too much for a height of 60, come down to 30
  // each.
  panel.SetBorder({-5, 40, 20, 40});
  EXPECT_EQ(panel.border(), (SpriteBorder{0, 30, 20, 30}));
  Sprite empty("nothing", 0, -3);
  EXPECT_EQ(empty.width(), 1);
  EXPECT_EQ(empty.height(), 1);
  EXPECT_TRUE(harness.Engine().log().Contains("is not positive"));
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
