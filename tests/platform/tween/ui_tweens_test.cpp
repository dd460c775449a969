// Tweens of widgets: an image fading and a rect sliding, ending exactly and stopping with their
// widget.

#include <gtest/gtest.h>

#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

struct Panel {
  Harness harness;
  Image* image = nullptr;
  RectTransform* rect = nullptr;
  Panel() {
    harness.RegisterScene(0, [this](Engine& engine) {
      GameObject& canvas = engine.CreateGameObject("canvas");
      canvas.AddComponent<RectTransform>();
      canvas.AddComponent<Canvas>();
      GameObject& panel = engine.CreateGameObject("panel");
      panel.transform().SetParent(&canvas.transform());
      rect = &panel.AddComponent<RectTransform>();
      image = &panel.AddComponent<Image>();
    });
    harness.LoadScene(0);
  }
};

TEST(WidgetTweens, FadeAndSlideLandOnTheirEndValues) {
  Panel p;
  bool faded = false;
  TweenFade(*p.image, 0.25f, 1).SetEase(Ease::Linear).OnComplete([&] { faded = true; });
  TweenAnchoredX(*p.rect, -300, 0.5f);
  p.harness.StepSeconds(0.5);
  EXPECT_NEAR(p.image->color.a, 0.625f, 0.02f);
  EXPECT_FLOAT_EQ(p.rect->anchoredPosition().x, -300);
  EXPECT_FALSE(faded);
  p.harness.StepSeconds(0.55);
  EXPECT_FLOAT_EQ(p.image->color.a, 0.25f);
  EXPECT_TRUE(faded);
  EXPECT_FLOAT_EQ(p.rect->anchoredPosition().y, 0) << "only x moves";
}

TEST(WidgetTweens, StopQuietlyWhenTheWidgetIsDestroyed) {
  Panel p;
  bool completed = false;
  TweenFade(*p.image, 0, 1).OnComplete([&] { completed = true; });
  p.harness.StepSeconds(0.2);
  Destroy(p.image->gameObject());
  p.harness.StepSeconds(1.5);  // a write into the freed image would be caught by the sanitizers
  EXPECT_FALSE(completed);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
