// Rect layout: anchors, pivots, offsets, nesting, transform scale and canvas scaling.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/harness.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "ui_test_scene.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

void ExpectVector(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A 1080 x 1920 overlay canvas with one child rect to arrange.
struct CanvasRig {
  Harness harness;
  Canvas* canvas = nullptr;
  RectTransform* rect = nullptr;
  CanvasRig() {
    // The callback holds this and fills in the pointers when LoadScene runs it. A copied or moved
    // rig would leave it writing to the old object, so construct the rig in place.
    harness.RegisterScene(0, [this](Engine& engine) {
      canvas = &uitest::MakeCanvas(engine);
      GameObject& child = engine.CreateGameObject("child");
      child.transform().SetParent(&canvas->transform(), false);
      rect = &child.AddComponent<RectTransform>();
    });
    harness.LoadScene(0);
  }
};

struct PlacementCase {
  std::string name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // canvas units
};

TEST(RectLayout, AnchorsPivotAndSizePlaceTheRectOnTheCanvas) {
  // Take the top strip. Its anchors span 1080 across and nothing in height, so the size is 1080 +
  // 0 by 0 + 200. The pivot, in the middle of the top edge, sits at 1920 - 50 = 1870, which puts
  // the lower edge at 1870 - 200 = 1670.
  const std::vector<PlacementCase> cases = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 140}, {340, 890, 400, 140}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {0, 200}, {0, 1670, 1080, 200}},
      {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-24, 24}, {140, 140}, {916, 24, 140, 140}},
      {"pivot at lower-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {540, 960, 100, 50}},
      {"left column", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {10, 0}, {-20, 0}, {20, 0, 520, 1920}},
  };
  CanvasRig rig;
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one rect, so each has to set all five inputs; one left out would carry over
    // from the case before.
    rig.rect->SetAnchors(c.anchorMin, c.anchorMax);
    rig.rect->SetPivot(c.pivot);
    rig.rect->SetAnchoredPosition(c.anchoredPosition);
    rig.rect->SetSizeDelta(c.sizeDelta);
    ExpectRect(rig.rect->canvasRect(), c.expected);
    // The local rect is the same size, measured from the pivot.
    ExpectRect(rig.rect->rect(), {-c.pivot.x * c.expected.width, -c.pivot.y * c.expected.height,
                                  c.expected.width, c.expected.height});
    // At the reference window size, screen pixels are canvas units.
    ExpectRect(rig.rect->screenRect(), c.expected);
  }
}

TEST(RectLayout, OffsetsAreTheCornersRelativeToTheirAnchorsAndSettingOneKeepsTheOther) {
  CanvasRig rig;
  RectTransform& r = *rig.rect;
  r.SetAnchors({0.2f, 0.1f}, {0.6f, 0.5f});  // anchor points (216, 192) and (648, 960)
  r.SetPivot({0.25f, 0.75f});
  r.SetAnchoredPosition({30, -10});
  r.SetSizeDelta({50, 80});
  // offsetMin is the anchored position less pivot times size: 30 - 0.25 * 50 = 17.5 and -10 - 0.75
  // * 80 = -70. offsetMax adds the size to that, giving 67.5 and 10.
  ExpectVector(r.offsetMin(), {17.5f, -70});
  ExpectVector(r.offsetMax(), {67.5f, 10});
  Rect placed = r.canvasRect();
  // The two corners hang from different anchor points, so the rect is 432 x 768 larger than its
  // size delta.
  ExpectVector(placed.position(), Vector2{216, 192} + r.offsetMin());
  ExpectVector(placed.position() + placed.size(), Vector2{648, 960} + r.offsetMax());

  const Vector2 keptMax = placed.position() + placed.size();
  // Moving one corner resizes the rect. The lower corner goes to 216 - 5 = 211 and 192 + 40 = 232,
  // while the upper one stays at (715.5, 970).
  r.SetOffsetMin({-5, 40});
  ExpectVector(r.offsetMin(), {-5, 40});
  ExpectVector(r.offsetMax(), {67.5f, 10});
  placed = r.canvasRect();
  ExpectVector(placed.position(), {211, 232});
  ExpectVector(placed.position() + placed.size(), keptMax);

  r.SetOffsetMax({0, 0});
  ExpectVector(r.offsetMin(), {-5, 40});
  ExpectVector(r.offsetMax(), {0, 0});
  ExpectRect(r.canvasRect(), Rect::MinMaxRect(211, 232, 648, 960));

  // Stretch has to replace the anchors too: zero offsets on the old ones would leave the rect at
  // (216, 192) to (648, 960).
  r.Stretch();
  ExpectRect(r.canvasRect(), {0, 0, 1080, 1920});
}

TEST(RectLayout, ChildrenFollowTheirLayoutParentItsScaleAndPlainObjectsBetween) {
  Harness harness;
  RectTransform* panel = nullptr;
  RectTransform* inset = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    Canvas& canvas = uitest::MakeCanvas(engine);
    GameObject& p = engine.CreateGameObject("panel");
    p.transform().SetParent(&canvas.transform(), false);
    panel = &p.AddComponent<RectTransform>();
    // Anchors and pivot stay at their defaults, which the first check shows to be the centre: 540
    // + 100 - 300 = 340 and 960 - 200 = 760.
    panel->SetSizeDelta({600, 400});
    panel->SetAnchoredPosition({100, 0});
    // A plain object between the two: the child is still laid out in the panel.
    GameObject& group = engine.CreateGameObject("group");
    group.transform().SetParent(&p.transform(), false);
    GameObject& c = engine.CreateGameObject("inset");
    c.transform().SetParent(&group.transform(), false);
    inset = &c.AddComponent<RectTransform>();
    inset->Stretch();
    // Offsets count from the anchors and come after Stretch, which would otherwise wipe them. A
    // margin of 10 on every side turns 600 x 400 into 580 x 380.
    inset->SetOffsetMin({10, 10});
    inset->SetOffsetMax({-10, -10});
  });
  harness.LoadScene(0);

  ExpectRect(panel->canvasRect(), {340, 760, 600, 400});
  ExpectRect(inset->canvasRect(), {350, 770, 580, 380});
  EXPECT_EQ(inset->layoutParent(), panel);

  panel->SetAnchoredPosition({100, 300});
  panel->SetSizeDelta({800, 400});
  ExpectRect(inset->canvasRect(), {250, 1070, 780, 380});

  // A pop-in scale shrinks the panel about its pivot, and everything in it with it.
  panel->SetSizeDelta({600, 400});
  panel->SetAnchoredPosition({100, 0});
  // The pivot stays at (640, 960) while the half extents drop to 150 x 100, so the corner moves to
  // (490, 860). The inset's margin shrinks as well, from 10 to 5.
  panel->transform().SetLocalScale({0.5f, 0.5f, 1});
  ExpectRect(panel->canvasRect(), {490, 860, 300, 200});
  ExpectRect(inset->canvasRect(), {495, 865, 290, 190});
  ExpectVector(inset->canvasScale(), {0.5f, 0.5f});

  // Placing by canvas point undoes the parent's scale.
  inset->SetCanvasPosition({700, 1000});
  // Seen from the panel's centre the point is (60, 40) canvas units away, which takes a local
  // offset of (120, 80) under the half scale.
  ExpectVector(inset->ComputeLayout().origin, {700, 1000});
}

struct ScalingCase {
  Vector2 screen;
  // 0 goes by the width ratio, 1 by the height ratio, and values between mix their logarithms. At
  // 0.5 the logs of 16/9 and 9/16 cancel to a scale of 1; a plain average would give about 1.17.
  float match;
  float scale;
  Vector2 canvasSize;
};

TEST(RectLayout, OverlayCanvasesScaleFromTheReferenceResolution) {
  const std::vector<ScalingCase> cases = {
      {{1080, 1920}, 0.0f, 1.0f, {1080, 1920}},
      {{540, 960}, 0.0f, 0.5f, {1080, 1920}},
      {{540, 960}, 1.0f, 0.5f, {1080, 1920}},
      {{1920, 1080}, 0.0f, 1920.0f / 1080.0f, {1080, 607.5f}},
      {{1920, 1080}, 1.0f, 1080.0f / 1920.0f, {3413.333f, 1920}},
      {{1920, 1080}, 0.5f, 1.0f, {1920, 1080}},  // the logarithmic mix of 16/9 and 9/16
  };
  CanvasRig rig;
  UiSystem& ui = uitest::Ui(rig.harness.Engine());
  RectTransform& button = *rig.rect;  // 400 x 140, centred, 50 below the middle
  button.SetAnchoredPosition({0, -50});
  button.SetSizeDelta({400, 140});
  for (const ScalingCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen << " match " << c.match);
    // No frame runs between these changes and the checks, so scale and layout must answer for the
    // new window size and match right away.
    ui.SetScreenSize(c.screen);
    rig.canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(rig.canvas->scaleFactor(), c.scale, 1e-4f);
    ExpectVector(rig.canvas->canvasSize(), c.canvasSize, 1e-2f);
    // The bottom edge is 50 + 70 below the middle, the offset plus half the height: on a canvas
    // 607.5 high, 303.75 - 120 = 183.75.
    const Rect expected{c.canvasSize.x / 2 - 200, c.canvasSize.y / 2 - 50 - 70, 400, 140};
    ExpectRect(button.canvasRect(), expected, 1e-2f);
    const Rect screen = button.screenRect();
    ExpectRect(screen, {expected.x * c.scale, expected.y * c.scale, 400 * c.scale, 140 * c.scale}, 1e-2f);
    // The rect's middle, as a window point, maps back into its canvas units.
    ExpectVector(button.ScreenToCanvas(screen.center()), expected.center(), 1e-2f);
  }
}

TEST(RectLayout, WorldSpaceCanvasesUseTheirOwnSizeAndTransform) {
  Harness harness;
  Canvas* canvas = nullptr;
  RectTransform* tag = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    canvas = &uitest::MakeCanvas(engine, "name tag");
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->GetComponent<RectTransform>()->SetSizeDelta({200, 50});
    canvas->transform().SetPosition({3, 2, 0});
    canvas->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    tag = &uitest::MakeRect(engine, canvas->transform(), "label", {0, 0, 100, 50});
  });
  harness.LoadScene(0);
  uitest::Ui(harness.Engine()).SetScreenSize({540, 960});  // a world-space canvas ignores the window
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  ExpectVector(canvas->canvasSize(), {200, 50});
  ExpectRect(tag->canvasRect(), {0, 0, 100, 50});
  // With the pivot in the centre, the corner lands at 3 + 100 * 0.01 = 4 and 2 + 25 * 0.01 = 2.25.
  const Vector3 corner = canvas->CanvasToWorld({200, 50});  // upper-right, 100 and 25 from the pivot
  EXPECT_NEAR(corner.x, 4.0f, 1e-4f);
  EXPECT_NEAR(corner.y, 2.25f, 1e-4f);
}

TEST(RectLayout, RefusesAWindowSizeThatIsNotPositive) {
  CanvasRig rig;
  UiSystem& ui = uitest::Ui(rig.harness.Engine());
  // One bad side refuses the whole size: the 960 is not taken either, and both screen size and
  // scale factor stay as they were.
  ui.SetScreenSize({0, 960});
  EXPECT_EQ(ui.screenSize(), (Vector2{1080, 1920}));
  EXPECT_TRUE(rig.harness.Engine().log().Contains("is not a window size"));
  EXPECT_FLOAT_EQ(rig.canvas->scaleFactor(), 1.0f);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
