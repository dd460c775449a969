// The pointer model: raycasts to the topmost target, clicks, blocking, disabled and inactive
// widgets, listeners, several fingers, canvases in sort order, clipping and draw order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/harness.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "ui_test_scene.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// Two overlapping buttons (the later sibling on top, with a label over all of it), a button under
// a plain image, and a button under a non-interactable one.
struct PointerRig {
  Harness harness;
  Canvas* canvas = nullptr;
  Button* back = nullptr;
  Button* front = nullptr;
  Text* label = nullptr;
  Button* underBlocker = nullptr;
  Image* blocker = nullptr;
  Button* underCover = nullptr;
  Button* cover = nullptr;
  int backClicks = 0, frontClicks = 0, underBlockerClicks = 0, underCoverClicks = 0, coverClicks = 0;

  PointerRig() {
    harness.RegisterScene(0, [this](Engine& engine) {
      canvas = &uitest::MakeCanvas(engine);
      Transform& root = canvas->transform();
      back = &uitest::MakeButton(engine, root, "back", {100, 100, 400, 200}, &backClicks);
      front = &uitest::MakeButton(engine, root, "front", {300, 150, 400, 200}, &frontClicks);
      GameObject& text = engine.CreateGameObject("label");
      text.transform().SetParent(&front->transform(), false);
      text.AddComponent<RectTransform>().Stretch();
      label = &text.AddComponent<Text>();
      label->text = "Play";
      underBlocker =
          &uitest::MakeButton(engine, root, "under blocker", {100, 600, 400, 200}, &underBlockerClicks);
      blocker = &uitest::MakeImage(engine, root, "blocker", {0, 500, 1080, 400});
      blocker->color = Color::clear();
      underCover = &uitest::MakeButton(engine, root, "under cover", {100, 1200, 400, 200}, &underCoverClicks);
      cover = &uitest::MakeButton(engine, root, "cover", {100, 1200, 400, 200}, &coverClicks);
      cover->interactable = false;
    });
    harness.LoadScene(0);
  }
  UiSystem& ui() { return uitest::Ui(harness.Engine()); }
};

TEST(UiPointer, ATapGoesToTheTopmostTargetAndNeverThroughIt) {
  PointerRig rig;
  rig.ui().Tap({350, 200});  // where front overlaps back
  EXPECT_EQ(rig.frontClicks, 1);
  EXPECT_EQ(rig.backClicks, 0);
  rig.ui().Tap({150, 150});  // back only
  EXPECT_EQ(rig.backClicks, 1);

  rig.ui().Tap({200, 700});  // a transparent image with no handler covers the button
  EXPECT_EQ(rig.underBlockerClicks, 0);
  EXPECT_EQ(rig.ui().Raycast({200, 700}).graphic, rig.blocker);

  rig.ui().Tap({200, 1300});  // a non-interactable button still covers the one under it
  EXPECT_EQ(rig.underCoverClicks, 0);
  EXPECT_EQ(rig.coverClicks, 0);
  EXPECT_FALSE(rig.ui().Raycast({1000, 1800}));
}

TEST(UiPointer, LabelsLeaveTheTapToTheirButtonEvenWhenTheyAreTargets) {
  PointerRig rig;
  rig.ui().Tap({500, 250});
  EXPECT_EQ(rig.frontClicks, 1);
  EXPECT_EQ(rig.ui().Raycast({500, 250}).graphic, rig.front->GetComponent<Graphic>());
  // A label that does take taps is hit, and the tap goes up to the button it sits on.
  rig.label->raycastTarget = true;
  EXPECT_EQ(rig.ui().Raycast({500, 250}).graphic, rig.label);
  rig.ui().Tap({500, 250});
  EXPECT_EQ(rig.frontClicks, 2);
}

TEST(UiPointer, DisabledAndInactiveWidgetsTakeNoClicks) {
  PointerRig rig;
  rig.front->interactable = false;
  rig.ui().Tap({350, 200});
  rig.ui().Click(*rig.front);
  EXPECT_EQ(rig.frontClicks, 0);
  EXPECT_EQ(rig.backClicks, 0) << "the non-interactable button still covers the one below";
  EXPECT_TRUE(rig.harness.Engine().log().Contains("not interactable; not clicked"));
  EXPECT_EQ(rig.front->state(), ButtonState::Disabled);

  // A disabled button component takes nothing, but its image still covers what is below.
  rig.front->interactable = true;
  rig.front->SetEnabled(false);
  rig.ui().Tap({350, 200});
  EXPECT_EQ(rig.frontClicks, 0);
  EXPECT_EQ(rig.backClicks, 0);

  // An inactive button is not there at all: the tap reaches the one below.
  rig.front->SetEnabled(true);
  rig.front->gameObject().SetActive(false);
  rig.ui().Tap({350, 200});
  rig.ui().Click(*rig.front);
  EXPECT_EQ(rig.frontClicks, 0);
  EXPECT_EQ(rig.backClicks, 1);

  // So is everything on a disabled canvas.
  rig.canvas->SetEnabled(false);
  rig.ui().Tap({150, 150});
  EXPECT_EQ(rig.backClicks, 1);
  EXPECT_FALSE(rig.ui().Raycast({150, 150}));
}

TEST(UiPointer, AClickIsDownAndUpOnTheSameButton) {
  PointerRig rig;
  UiSystem& ui = rig.ui();
  ui.PointerDown({350, 200});
  EXPECT_EQ(rig.front->state(), ButtonState::Pressed);
  EXPECT_EQ(rig.back->state(), ButtonState::Normal);
  ui.PointerMove({150, 120});  // off onto the other button: no drag target, so still a press
  ui.PointerUp({150, 120});
  EXPECT_EQ(rig.frontClicks, 0);
  EXPECT_EQ(rig.backClicks, 0);
  EXPECT_EQ(rig.front->state(), ButtonState::Normal);

  ui.PointerDown({350, 200});
  ui.PointerMove({900, 1000});
  ui.PointerMove({360, 210});  // wandering off and back still clicks
  ui.PointerUp({360, 210});
  EXPECT_EQ(rig.frontClicks, 1);
}

TEST(UiPointer, EachFingerHasItsOwnPress) {
  PointerRig rig;
  UiSystem& ui = rig.ui();
  ui.PointerDown({150, 150}, 1);
  ui.PointerDown({600, 250}, 2);
  EXPECT_EQ(ui.pointersDown(), 2);
  ui.PointerUp({600, 250}, 2);
  EXPECT_EQ(rig.frontClicks, 1);
  EXPECT_EQ(rig.back->state(), ButtonState::Pressed);
  ui.PointerUp({150, 150}, 1);
  EXPECT_EQ(rig.backClicks, 1);

  ui.PointerUp({150, 150}, 1);
  ui.PointerDown({150, 150}, 3);
  ui.PointerDown({150, 150}, 3);
  EXPECT_TRUE(rig.harness.Engine().log().Contains("pointer 1 went up without going down"));
  EXPECT_TRUE(rig.harness.Engine().log().Contains("pointer 3 went down again"));
  ui.PointerUp({150, 150}, 3);
  EXPECT_EQ(rig.backClicks, 2) << "the repeated down was ignored, the first one still clicks";
}

TEST(UiPointer, ListenersCanBeRemovedOneOrAllEvenWhileRunning) {
  PointerRig rig;
  Button& button = *rig.back;
  int second = 0;
  const ListenerId id = button.onClick.AddListener([&] { ++second; });
  EXPECT_EQ(button.onClick.listenerCount(), 2);
  rig.ui().Click(button);
  EXPECT_EQ(rig.backClicks, 1);
  EXPECT_EQ(second, 1);

  EXPECT_TRUE(button.onClick.RemoveListener(id));
  EXPECT_FALSE(button.onClick.RemoveListener(id));
  rig.ui().Click(button);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(rig.backClicks, 2);

  // A listener that clears its own event: this click still reaches every listener, the next none.
  button.onClick.AddListener([&] { button.onClick.RemoveAllListeners(); });
  button.onClick.AddListener([&] { ++second; });
  rig.ui().Tap({150, 150});
  EXPECT_EQ(rig.backClicks, 3);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(button.onClick.listenerCount(), 0);
  rig.ui().Tap({150, 150});
  EXPECT_EQ(rig.backClicks, 3);
  EXPECT_EQ(second, 2);
}

// Records the order of clicks and updates within a frame.
std::vector<std::string> frameEvents;
class UpdateRecorder : public Behaviour {
 public:
  void Update() override { frameEvents.push_back("update"); }
};

TEST(UiPointer, QueuedEventsAreDeliveredInTheInputPhaseBeforeUpdate) {
  frameEvents.clear();
  PointerRig rig;
  rig.harness.Engine().CreateGameObject("recorder").AddComponent<UpdateRecorder>();
  rig.back->onClick.AddListener([] { frameEvents.push_back("click"); });
  rig.harness.Step();  // the recorder starts
  frameEvents.clear();

  UiSystem& ui = rig.ui();
  ui.QueuePointer({PointerPhase::Down, 4, {150, 150}});
  ui.QueuePointer({PointerPhase::Up, 4, {150, 150}});
  EXPECT_EQ(rig.backClicks, 0) << "nothing happens until the frame reads its input";
  rig.harness.Step();
  EXPECT_EQ(frameEvents, (std::vector<std::string>{"click", "update"}));
  EXPECT_EQ(rig.backClicks, 1);
}

TEST(UiPointer, HigherSortOrderCanvasesCoverLowerOnesWhateverTheirCreationOrder) {
  Harness harness;
  int lowClicks = 0, highClicks = 0;
  Canvas* low = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    Canvas& high = uitest::MakeCanvas(engine, "popup", 5);
    uitest::MakeButton(engine, high.transform(), "ok", {0, 0, 500, 500}, &highClicks);
    low = &uitest::MakeCanvas(engine, "hud", 0);
    uitest::MakeButton(engine, low->transform(), "pause", {0, 0, 500, 500}, &lowClicks);
  });
  harness.LoadScene(0);
  UiSystem& ui = uitest::Ui(harness.Engine());
  ui.Tap({100, 100});
  EXPECT_EQ(highClicks, 1);
  EXPECT_EQ(lowClicks, 0);
  low->sortOrder = 10;
  ui.Tap({100, 100});
  EXPECT_EQ(lowClicks, 1);

  // A canvas inside another is a root of its own: full-window, in its own sort order.
  int toastClicks = 0;
  Canvas& toast = uitest::MakeCanvas(harness.Engine(), "toast", 20);
  toast.transform().SetParent(&low->transform().GetChild(0), false);
  uitest::MakeButton(harness.Engine(), toast.transform(), "toast button", {0, 0, 200, 200}, &toastClicks);
  EXPECT_EQ(toast.GetComponent<RectTransform>()->canvasRect(), (Rect{0, 0, 1080, 1920}));
  ui.Tap({100, 100});
  EXPECT_EQ(toastClicks, 1);
  EXPECT_EQ(lowClicks, 1);

  std::vector<std::string> names;
  for (const UiDrawItem& item : ui.DrawList()) names.push_back(item.graphic->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"ok", "pause", "toast button"}));
}

TEST(UiPointer, TapsWorkInReferencePixelsAtAnyWindowSize) {
  PointerRig rig;
  rig.ui().SetScreenSize({540, 960});
  rig.ui().Tap({350, 200});
  EXPECT_EQ(rig.frontClicks, 1);
  rig.ui().Tap(*rig.back->GetComponent<RectTransform>());  // at its centre, which front covers
  EXPECT_EQ(rig.frontClicks, 2);
  EXPECT_EQ(rig.backClicks, 0);
  rig.ui().Tap(*rig.underCover->GetComponent<RectTransform>());
  EXPECT_EQ(rig.underCoverClicks, 0);
}

TEST(UiPointer, MasksClipTapsAndDrawing) {
  Harness harness;
  int inside = 0, outside = 0;
  harness.RegisterScene(0, [&](Engine& engine) {
    Canvas& canvas = uitest::MakeCanvas(engine);
    RectTransform& viewport = uitest::MakeRect(engine, canvas.transform(), "viewport", {100, 100, 400, 400});
    viewport.gameObject().AddComponent<RectMask>();
    uitest::MakeButton(engine, viewport.transform(), "visible row", {0, 300, 400, 100}, &inside);
    uitest::MakeButton(engine, viewport.transform(), "row below the fold", {0, -100, 400, 100}, &outside);
  });
  harness.LoadScene(0);
  UiSystem& ui = uitest::Ui(harness.Engine());
  ui.Tap({200, 450});
  ui.Tap({200, 50});  // on the hidden row, outside the viewport
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(outside, 0);
  const std::vector<UiDrawItem> items = ui.DrawList();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(items[1].clipped);
  EXPECT_EQ(items[1].clipScreenRect, (Rect{100, 100, 400, 400}));
  EXPECT_EQ(items[1].screenRect, (Rect{100, 0, 400, 100}));
}

TEST(UiPointer, TheDrawListPaintsParentsFirstThenChildrenInSiblingOrderWithButtonTints) {
  PointerRig rig;
  rig.ui().SetScreenSize({540, 960});
  rig.ui().PointerDown({150, 150});
  std::vector<std::string> names;
  for (const UiDrawItem& item : rig.ui().DrawList()) names.push_back(item.graphic->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"back", "front", "label", "under blocker", "blocker",
                                             "under cover", "cover"}));
  const std::vector<UiDrawItem> items = rig.ui().DrawList();
  EXPECT_EQ(items[0].buttonState, ButtonState::Pressed);
  EXPECT_EQ(items[0].color, rig.back->colors.pressed);
  EXPECT_EQ(items[0].screenRect, (Rect{50, 50, 200, 100}));
  EXPECT_EQ(items[1].buttonState, ButtonState::Normal);
  EXPECT_EQ(items[2].color, rig.label->color) << "a label is not its button's target";
  EXPECT_EQ(items[6].buttonState, ButtonState::Disabled);
  EXPECT_FLOAT_EQ(items[6].color.a, rig.cover->colors.disabled.a);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
