// The floating joystick: where it appears, its axes for a table of drags, several fingers, and
// keys, gamepad and forced axes feeding the same values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/harness.h"
#include "platform/ui/floating_joystick.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#include "ui_test_scene.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// The lower half of the screen is the touch area; a 300-wide base with a 120-wide knob, a range of
// 100 and a dead zone of 0.2.
struct StickRig {
  Harness harness;
  FloatingJoystick* stick = nullptr;
  RectTransform* base = nullptr;
  RectTransform* knob = nullptr;
  StickRig() {
    harness.RegisterScene(0, [this](Engine& engine) {
      Canvas& canvas = uitest::MakeCanvas(engine);
      Image& area = uitest::MakeImage(engine, canvas.transform(), "touch area", {0, 0, 1080, 960});
      area.color = Color::clear();
      stick = &area.gameObject().AddComponent<FloatingJoystick>();
      base = &uitest::MakeRect(engine, area.transform(), "base", {0, 0, 300, 300});
      base->SetPivot({0.5f, 0.5f});
      base->gameObject().AddComponent<Image>();
      GameObject& k = engine.CreateGameObject("knob");
      k.transform().SetParent(&base->transform(), false);
      knob = &k.AddComponent<RectTransform>();
      knob->SetSizeDelta({120, 120});
      k.AddComponent<Image>();
      stick->background = base;
      stick->handle = knob;
      stick->handleRange = 100;
      stick->deadZone = 0.2f;
    });
    harness.LoadScene(0);
  }
  UiSystem& ui() { return uitest::Ui(harness.Engine()); }
  Input& input() { return harness.Engine().GetOrAddSystem<Input>(); }
};

void ExpectAxes(const FloatingJoystick& stick, Vector2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(stick.Horizontal(), expected.x, tolerance);
  EXPECT_NEAR(stick.Vertical(), expected.y, tolerance);
}

struct DragCase {
  std::string name;
  Vector2 drag;
  AxisOptions axes;
  bool snapX, snapY;
  float deadZone;
  Vector2 expected;
};

TEST(FloatingJoystickAxes, DragsGiveOffsetOverRangeAfterDeadZoneAxisOptionsAndSnapping) {
  const AxisOptions both = AxisOptions::Both;
  const std::vector<DragCase> cases = {
      {"inside the range", {50, 0}, both, false, false, 0.2f, {0.5f, 0}},
      {"diagonal inside", {30, -40}, both, false, false, 0.2f, {0.3f, -0.4f}},
      {"beyond the range: full length", {300, 400}, both, false, false, 0.2f, {0.6f, 0.8f}},
      {"inside the dead zone", {10, 10}, both, false, false, 0.2f, {0, 0}},
      {"just past the dead zone, unscaled", {0, 25}, both, false, false, 0.2f, {0, 0.25f}},
      {"below the drag threshold, no dead zone", {10, 0}, both, false, false, 0.0f, {0.1f, 0}},
      {"horizontal only", {30, 80}, AxisOptions::Horizontal, false, false, 0.2f, {0.3f, 0}},
      {"horizontal only, dead zone on what is left",
       {10, 80},
       AxisOptions::Horizontal,
       false,
       false,
       0.2f,
       {0, 0}},
      {"vertical only", {30, 80}, AxisOptions::Vertical, false, false, 0.2f, {0, 0.8f}},
      {"dominant axis", {30, -80}, AxisOptions::Dominant, false, false, 0.2f, {0, -0.8f}},
      {"snapped, near the horizontal", {80, 30}, both, true, true, 0.2f, {1, 0}},
      {"snapped, diagonal", {60, 60}, both, true, true, 0.2f, {1, 1}},
      {"snapped, down-left", {-50, -45}, both, true, true, 0.2f, {-1, -1}},
      {"only x snapped", {60, 60}, both, true, false, 0.2f, {1, 0.6f}},
      {"dominant and snapped", {20, -70}, AxisOptions::Dominant, true, true, 0.2f, {0, -1}},
      {"snapped beyond the range", {300, -10}, both, true, true, 0.2f, {1, 0}},
      {"snapped inside the dead zone", {12, 5}, both, true, true, 0.2f, {0, 0}},
  };
  StickRig rig;
  const Vector2 down{400, 500};
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    rig.stick->axisOptions = c.axes;
    rig.stick->snapX = c.snapX;
    rig.stick->snapY = c.snapY;
    rig.stick->deadZone = c.deadZone;
    rig.ui().PointerDown(down);
    rig.ui().PointerMove(down + c.drag);
    ExpectAxes(*rig.stick, c.expected);
    // The knob follows the finger as far as the range, whatever the options make of it.
    const Vector2 reach = Vector2::ClampMagnitude(c.drag, 100);
    EXPECT_NEAR(rig.knob->anchoredPosition().x, reach.x, 1e-3f);
    EXPECT_NEAR(rig.knob->anchoredPosition().y, reach.y, 1e-3f);
    rig.ui().PointerUp(down + c.drag);
    ExpectAxes(*rig.stick, {0, 0});
  }
}

TEST(FloatingJoystickAxes, ItAppearsWhereTheFingerGoesDownInItsAreaAndHidesWhenItLifts) {
  StickRig rig;
  EXPECT_FALSE(rig.base->gameObject().activeSelf()) << "hidden until touched";
  rig.ui().PointerDown({750, 1800});  // above the area: not for the stick
  EXPECT_FALSE(rig.stick->activePointer());
  rig.ui().PointerUp({750, 1800});

  rig.ui().SetScreenSize({540, 960});  // reference pixels still land where they would on the design
  rig.ui().PointerDown({300, 200});
  EXPECT_TRUE(rig.base->gameObject().activeInHierarchy());
  const Rect shown = rig.base->canvasRect();
  EXPECT_NEAR(shown.center().x, 300, 1e-3f);
  EXPECT_NEAR(shown.center().y, 200, 1e-3f);
  rig.ui().PointerMove({300, 260});
  ExpectAxes(*rig.stick, {0, 0.6f});
  EXPECT_NEAR(rig.knob->canvasRect().center().y, 260, 1e-3f);
  rig.ui().PointerUp({300, 260});
  EXPECT_FALSE(rig.base->gameObject().activeSelf());
  EXPECT_EQ(rig.knob->anchoredPosition(), Vector2::zero());

  // Switched off mid-drag and on again, it comes back at rest and ignores the old finger.
  rig.ui().PointerDown({300, 200});
  rig.stick->gameObject().SetActive(false);
  rig.stick->gameObject().SetActive(true);
  EXPECT_FALSE(rig.base->gameObject().activeSelf());
  rig.ui().PointerMove({300, 260});
  ExpectAxes(*rig.stick, {0, 0});
  rig.ui().PointerUp({300, 260});
  rig.ui().PointerDown({300, 200});
  EXPECT_TRUE(rig.base->gameObject().activeInHierarchy());
  EXPECT_TRUE(rig.base->GetComponent<Image>()->isActiveAndEnabled());
}

TEST(FloatingJoystickAxes, TheFirstFingerDownInTheAreaKeepsTheStick) {
  StickRig rig;
  UiSystem& ui = rig.ui();
  ui.PointerDown({300, 300}, 1);
  ui.PointerDown({700, 400}, 2);
  ui.PointerMove({700, 900}, 2);
  ExpectAxes(*rig.stick, {0, 0});
  ui.PointerMove({350, 300}, 1);
  ExpectAxes(*rig.stick, {0.5f, 0});
  EXPECT_NEAR(rig.base->canvasRect().center().x, 300, 1e-3f);
  EXPECT_EQ(rig.stick->activePointer(), 1);

  ui.PointerUp({700, 900}, 2);  // the second finger lifting changes nothing
  ExpectAxes(*rig.stick, {0.5f, 0});
  ui.PointerUp({350, 300}, 1);
  ExpectAxes(*rig.stick, {0, 0});

  // A finger that was already down when the first lifted does not take over; a new one does.
  ui.PointerDown({300, 300}, 1);
  ui.PointerDown({600, 300}, 2);
  ui.PointerUp({300, 300}, 1);
  ui.PointerMove({680, 300}, 2);
  ExpectAxes(*rig.stick, {0, 0});
  ui.PointerUp({680, 300}, 2);
  ui.PointerDown({600, 300}, 3);
  ui.PointerMove({600, 220}, 3);
  ExpectAxes(*rig.stick, {0, -0.8f});
}

TEST(FloatingJoystickAxes, KeysAndTheGamepadSteerWhenNoFingerDoes) {
  StickRig rig;
  Input& input = rig.input();
  input.SetKey(KeyCode::D, true);
  ExpectAxes(*rig.stick, {0, 0});  // keys count from the next input phase
  rig.harness.Step();
  ExpectAxes(*rig.stick, {1, 0});
  input.SetKey(KeyCode::UpArrow, true);
  rig.harness.Step();
  ExpectAxes(*rig.stick, {0.70711f, 0.70711f});  // diagonals are normalised
  input.SetKey(KeyCode::A, true);
  rig.harness.Step();
  ExpectAxes(*rig.stick, {0, 1});  // A and D cancel

  // A finger beats the keys while it holds the stick.
  rig.ui().PointerDown({400, 500});
  rig.ui().PointerMove({400, 450});
  ExpectAxes(*rig.stick, {0, -0.5f});
  rig.ui().PointerUp({400, 450});
  ExpectAxes(*rig.stick, {0, 1});

  input.ReleaseAll();
  input.SetGamepadStick(0.5f, -0.5f);
  rig.harness.Step();
  ExpectAxes(*rig.stick, {0.5f, -0.5f});
  input.SetGamepadStick(0.1f, 0.05f);  // a drifting stick sits in the dead zone
  rig.harness.Step();
  ExpectAxes(*rig.stick, {0, 0});
  input.SetGamepadStick(3, 4);
  rig.harness.Step();
  ExpectAxes(*rig.stick, {0.6f, 0.8f});

  rig.stick->gameObject().SetActive(false);  // a hidden stick steers nothing
  ExpectAxes(*rig.stick, {0, 0});
}

TEST(FloatingJoystickAxes, ForcedAxesWinUntilCleared) {
  StickRig rig;
  rig.input().SetKey(KeyCode::S, true);
  rig.harness.Step();
  rig.ui().SetJoystick(0.3f, 2.0f);
  ExpectAxes(*rig.stick, {0.3f, 1});
  rig.ui().PointerDown({400, 500});
  rig.ui().PointerMove({450, 500});
  ExpectAxes(*rig.stick, {0.3f, 1});
  rig.ui().PointerUp({450, 500});
  rig.ui().ClearJoystick();
  ExpectAxes(*rig.stick, {0, -1});
}

TEST(FloatingJoystickAxes, ABadRangeOrBackgroundIsReportedAndLeftAlone) {
  StickRig rig;
  rig.stick->handleRange = 0;
  rig.ui().PointerDown({400, 500});
  rig.ui().PointerMove({450, 500});
  ExpectAxes(*rig.stick, {0, 0});
  rig.ui().PointerUp({450, 500});
  EXPECT_TRUE(rig.harness.Engine().log().Contains("handle range 0 is not positive"));

  rig.stick->handleRange = 100;
  rig.stick->background = rig.stick->GetComponent<RectTransform>();
  rig.ui().PointerDown({400, 500});
  rig.ui().PointerMove({450, 500});
  rig.ui().PointerUp({450, 500});
  EXPECT_TRUE(rig.stick->gameObject().activeSelf());
  EXPECT_EQ(rig.harness.Engine().log().Count("hiding it would switch the joystick off"), 1u);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
