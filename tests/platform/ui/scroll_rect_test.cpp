// Scroll rects: dragging along the enabled axes, clamping to the content, normalised position,
// and taps versus drags on rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/harness.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"
#include "ui_test_scene.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// A 600 x 800 viewport at (100, 100) over 1000 x 2000 content pinned at its top-left, with a row
// button near the content's top.
struct ScrollRig {
  Harness harness;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  int rowClicks = 0;
  ScrollRig() {
    harness.RegisterScene(0, [this](Engine& engine) {
      Canvas& canvas = uitest::MakeCanvas(engine);
      Image& viewport = uitest::MakeImage(engine, canvas.transform(), "viewport", {100, 100, 600, 800});
      viewport.gameObject().AddComponent<RectMask>();
      scroll = &viewport.gameObject().AddComponent<ScrollRect>();
      GameObject& list = engine.CreateGameObject("content");
      list.transform().SetParent(&viewport.transform(), false);
      content = &list.AddComponent<RectTransform>();
      content->SetAnchors({0, 1}, {0, 1});
      content->SetPivot({0, 1});
      content->SetSizeDelta({1000, 2000});
      scroll->content = content;
      uitest::MakeButton(engine, list.transform(), "row", {50, 1850, 500, 100},
                         &rowClicks);  // canvas y 750-850
    });
    harness.LoadScene(0);
  }
  UiSystem& ui() { return uitest::Ui(harness.Engine()); }
  void Drag(Vector2 from, Vector2 by) {
    ui().PointerDown(from);
    ui().PointerMove(from + by * 0.5f);
    ui().PointerMove(from + by);
    ui().PointerUp(from + by);
  }
};

struct DragCase {
  std::string name;
  bool horizontal, vertical;
  Vector2 drag;
  Vector2 expected;  // the content's anchoredPosition afterwards
};

TEST(ScrollRectDrag, DraggingMovesTheContentAlongEnabledAxesWithinItsBounds) {
  const std::vector<DragCase> cases = {
      {"vertical only", false, true, {50, 300}, {0, 300}},
      {"horizontal only", true, false, {-150, 300}, {-150, 0}},
      {"both", true, true, {-150, 300}, {-150, 300}},
      {"past the far ends", true, true, {-1000, 5000}, {-400, 1200}},
      {"past the near ends", true, true, {100, -100}, {0, 0}},
  };
  ScrollRig rig;
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    rig.content->SetAnchoredPosition({0, 0});
    rig.scroll->horizontal = c.horizontal;
    rig.scroll->vertical = c.vertical;
    rig.Drag({400, 300}, c.drag);
    EXPECT_NEAR(rig.content->anchoredPosition().x, c.expected.x, 1e-3f);
    EXPECT_NEAR(rig.content->anchoredPosition().y, c.expected.y, 1e-3f);
    EXPECT_FALSE(rig.scroll->isDragging());
  }
}

TEST(ScrollRectDrag, AnOvershootGivesWayOnlyOnceTheFingerComesBackPastTheEnd) {
  ScrollRig rig;
  rig.scroll->horizontal = false;
  UiSystem& ui = rig.ui();
  ui.PointerDown({400, 300});
  ui.PointerMove({400, 200});  // 100 beyond the top
  EXPECT_TRUE(rig.scroll->isDragging());
  EXPECT_FLOAT_EQ(rig.content->anchoredPosition().y, 0);
  ui.PointerMove({400, 450});
  EXPECT_FLOAT_EQ(rig.content->anchoredPosition().y, 150);
  ui.PointerUp({400, 450});
}

TEST(ScrollRectDrag, NormalisedPositionReadsAndPlacesTheContent) {
  ScrollRig rig;
  std::vector<Vector2> reported;
  rig.scroll->onValueChanged.AddListener([&](Vector2 p) { reported.push_back(p); });
  EXPECT_EQ(rig.scroll->normalizedPosition(), (Vector2{0, 1}));  // left, top
  rig.scroll->SetNormalizedPosition({1, 0.5f});
  EXPECT_NEAR(rig.content->anchoredPosition().x, -400, 1e-3f);
  EXPECT_NEAR(rig.content->anchoredPosition().y, 600, 1e-3f);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NEAR(reported[0].x, 1, 1e-5f);
  EXPECT_NEAR(reported[0].y, 0.5f, 1e-5f);
  rig.scroll->SetNormalizedPosition({-3, 7});  // clamped: back to the top-left
  EXPECT_EQ(rig.content->anchoredPosition(), (Vector2{0, 0}));

  // Content narrower than the viewport has nowhere to go sideways.
  rig.content->SetSizeDelta({300, 2000});
  rig.content->SetAnchoredPosition({120, 0});
  rig.scroll->ClampContent();
  EXPECT_FLOAT_EQ(rig.content->anchoredPosition().x, 0);
  EXPECT_FLOAT_EQ(rig.scroll->normalizedPosition().x, 0);
}

TEST(ScrollRectDrag, ATapOnARowClicksButADragStartingOnItScrolls) {
  ScrollRig rig;
  rig.scroll->horizontal = false;
  rig.ui().Tap({300, 800});
  EXPECT_EQ(rig.rowClicks, 1);

  rig.Drag({300, 800}, {0, 10});  // within the drag threshold: still a tap
  EXPECT_EQ(rig.rowClicks, 2);
  EXPECT_FLOAT_EQ(rig.content->anchoredPosition().y, 0);

  rig.Drag({300, 800}, {0, 60});
  EXPECT_EQ(rig.rowClicks, 2);
  EXPECT_FLOAT_EQ(rig.content->anchoredPosition().y, 60);
}

TEST(ScrollRectDrag, AScrollRectWithoutContentSaysSo) {
  ScrollRig rig;
  rig.scroll->content = nullptr;
  rig.Drag({400, 300}, {0, 300});
  rig.scroll->SetNormalizedPosition({0, 0});
  EXPECT_TRUE(rig.harness.Engine().log().Contains("no content to drag"));
  EXPECT_TRUE(rig.harness.Engine().log().Contains("no content to position"));
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
