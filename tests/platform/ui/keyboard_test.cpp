// Enter, Space and Escape on the interface: the focused or default button, input fields keeping
// their keys, panels closed from the top, and the app's Escape when no panel is open.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/testing/harness.h"
#include "platform/ui/floating_joystick.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/panel.h"
#include "platform/ui/ui_system.h"
#include "ui_test_scene.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// A menu canvas with a default "start" button, a plain "options" button and a name field; an
// overlay canvas above it (sort order 1) with a default "ok" button, hidden until a case shows it.
struct MenuRig {
  // The widget pointers below point into the scene this harness runs, so they are of use only
  // while the rig lives. They are null until LoadScene has run the scene callback.
  Harness harness;
  Button* start = nullptr;
  Button* options = nullptr;
  Button* ok = nullptr;
  InputField* name = nullptr;
  GameObject* overlay = nullptr;
  // Labels in the order of their presses, whether by tap, click or key, so a test checks both
  // which button was pressed and how often.
  std::vector<std::string> pressed;

  MenuRig() {
    harness.RegisterScene(0, [this](Engine& engine) {
      Canvas& menu = uitest::MakeCanvas(engine, "menu", 0);
      // Rects are x, y, width and height: this one spans x 100 to 500 and y 1000 to 1140. The taps
      // in the tests below rely on these numbers.
      start = &MakeButton(engine, menu.transform(), "start", {100, 1000, 400, 140});
      start->isDefault = true;
      options = &MakeButton(engine, menu.transform(), "options", {100, 700, 400, 140});
      name = &uitest::MakeImage(engine, menu.transform(), "name", {100, 400, 880, 140})
                  .gameObject()
                  .AddComponent<InputField>();
      // Made before the menu's buttons' canvas would be, to show that sort order, not creation,
      // puts it on top.
      Canvas& top = uitest::MakeCanvas(engine, "overlay", 1);
      overlay = &top.gameObject();
      ok = &MakeButton(engine, top.transform(), "ok", {600, 1500, 400, 140});
      ok->isDefault = true;
      // Only the canvas object is switched off. The "ok" button stays active in itself, so
      // switching the overlay back on is all a case needs to bring it into play.
      overlay->SetActive(false);
    });
    harness.LoadScene(0);
  }
  Button& MakeButton(Engine& engine, Transform& parent, const std::string& label, Rect r) {
    Button& b = uitest::MakeButton(engine, parent, label, r, nullptr);
    // The label is captured by value because the parameter is gone by the time the button is
    // pressed.
    b.onClick.AddListener([this, label] { pressed.push_back(label); });
    return b;
  }
  UiSystem& ui() { return uitest::Ui(harness.Engine()); }
  Input& input() { return harness.Engine().GetOrAddSystem<Input>(); }
  // Down for one frame, then up for one.
  void Press(KeyCode key) {
    input().SetKey(key, true);
    harness.Step();
    // Without this frame with the key up, a second Press of the same key would look like a held
    // key and give no new down edge.
    input().SetKey(key, false);
    harness.Step();
  }
};

// One row of the table: setup runs on a fresh rig, then key is pressed once, then the rig's
// presses are compared with expected.
struct SubmitCase {
  std::string name;
  std::function<void(MenuRig&)> setup;
  KeyCode key;
  std::vector<std::string> expected;  // every button pressed, setup's own presses included
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SubmitCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SubmitCase& c, std::ostream* os) { *os << c.name; }

class Submit : public ::testing::TestWithParam<SubmitCase> {};

TEST_P(Submit, PressesTheFocusedOrTheTopDefaultButton) {
  const SubmitCase& c = GetParam();
  MenuRig rig;
  c.setup(rig);
  rig.Press(c.key);
  EXPECT_EQ(rig.pressed, c.expected);
  // No setup focuses the name field, and pressing a key must not do so either.
  EXPECT_FALSE(rig.ui().focusedInputField());
}

// The lambda at the end turns each case's name into part of the test's name, so names must be
// unique and made of letters, digits and underscores. Where setup taps or clicks "options", that
// press is the first entry of expected and the key's press the second.
INSTANTIATE_TEST_SUITE_P(
    Keys, Submit,
    ::testing::Values(
        SubmitCase{"EnterWithNoneFocusedPressesTheDefault", [](MenuRig&) {}, KeyCode::Return, {"start"}},
        SubmitCase{"SpaceToo", [](MenuRig&) {}, KeyCode::Space, {"start"}},
        SubmitCase{"EnterPressesTheButtonLastTapped", [](MenuRig& r) { r.ui().Tap({300, 770}); },
                   KeyCode::Return, {"options", "options"}},
        SubmitCase{"EnterPressesTheButtonLastClicked", [](MenuRig& r) { r.ui().Click(*r.options); },
                   KeyCode::Space, {"options", "options"}},
        SubmitCase{"AFocusedButtonNowHiddenGivesWayToTheDefault",
                   [](MenuRig& r) {
                     // The centre of "options": 100 + 400 / 2 and 700 + 140 / 2. The tap records a
                     // press and gives the button the focus, which must be done before it is
                     // hidden.
                     r.ui().Tap({300, 770});
                     r.options->gameObject().SetActive(false);
                   },
                   KeyCode::Return, {"options", "start"}},
        SubmitCase{"AFocusedButtonNoLongerInteractableGivesWayToTheDefault",
                   [](MenuRig& r) {
                     // Focus first, then the flag: the button stays visible and was the last one
                     // tapped, but Enter has to fall back to "start".
                     r.ui().Tap({300, 770});
                     r.options->interactable = false;
                   },
                   KeyCode::Return, {"options", "start"}},
        SubmitCase{"TheDefaultOnTheHigherCanvasWins", [](MenuRig& r) { r.overlay->SetActive(true); },
                   KeyCode::Return, {"ok"}},
        SubmitCase{"AHiddenDefaultIsSkipped",
                   [](MenuRig& r) {
                     // The canvas is shown so that "ok" is hidden by its own object alone. The
                     // search must then go on to the canvas below instead of stopping at the top
                     // one.
                     r.overlay->SetActive(true);
                     r.ok->gameObject().SetActive(false);
                   },
                   KeyCode::Return, {"start"}},
        SubmitCase{"ADisabledDefaultIsSkipped",
                   [](MenuRig& r) {
                     // Here the object stays active and only its button component is switched off.
                     r.overlay->SetActive(true);
                     r.ok->SetEnabled(false);
                   },
                   KeyCode::Return, {"start"}},
        SubmitCase{"ANonInteractableDefaultIsSkipped",
                   [](MenuRig& r) {
                     // Here object and component both stay on, and the flag alone rules the button
                     // out.
                     r.overlay->SetActive(true);
                     r.ok->interactable = false;
                   },
                   KeyCode::Return, {"start"}},
        SubmitCase{"NoDefaultAndNoFocusPressesNothing", [](MenuRig& r) { r.start->isDefault = false; },
                   KeyCode::Return, {}},
        SubmitCase{"EscapeIsNotEnter", [](MenuRig&) {}, KeyCode::Escape, {}},
        SubmitCase{"NeitherIsAnotherKey", [](MenuRig&) {}, KeyCode::E, {}}),
    [](const ::testing::TestParamInfo<SubmitCase>& info) { return info.param.name; });

TEST(SubmitKeys, AButtonPressedByKeyKeepsTheFocusWhenAHigherDefaultAppears) {
  MenuRig rig;
  rig.Press(KeyCode::Return);
  EXPECT_EQ(rig.ui().focusedButton(), rig.start);
  // With nothing focused, "ok" would win from here on, as in the table's case for the higher
  // canvas. The focus left by the first Enter is what sends the second to "start" again.
  rig.overlay->SetActive(true);
  rig.Press(KeyCode::Return);
  EXPECT_EQ(rig.pressed, (std::vector<std::string>{"start", "start"}));
}

TEST(SubmitKeys, OnePressPerKeyDownNotPerFrameHeldAndOnceForEnterAndSpaceTogether) {
  MenuRig rig;
  rig.input().SetKey(KeyCode::Return, true);
  rig.input().SetKey(KeyCode::Space, true);
  // Both down edges fall in the first of these five frames and count as one press. The other four
  // have the keys held but no edge, so nothing is added.
  rig.harness.Step(5);
  EXPECT_EQ(rig.pressed, (std::vector<std::string>{"start"}));
}

TEST(SubmitKeys, TheGamepadAButtonPressesLikeEnter) {
  MenuRig rig;
  rig.input().SetGamepadButton(GamepadButton::A, true);
  // Three frames held and one for the release still make one press, since only the down edge
  // counts.
  rig.harness.Step(3);
  rig.input().SetGamepadButton(GamepadButton::A, false);
  rig.harness.Step();
  EXPECT_EQ(rig.pressed, (std::vector<std::string>{"start"}));
}

TEST(SubmitKeys, AFocusedFieldTakesSpaceAsTextAndEnterAsTheEndOfItsEdit) {
  MenuRig rig;
  std::vector<std::string> ended;
  rig.name->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
  // Inside the name field, which spans x 100 to 980 and y 400 to 540.
  rig.ui().Tap({500, 450});
  ASSERT_TRUE(rig.name->isFocused());
  // Set directly, because the key state set by Press carries no characters: the text handed to the
  // listener below is still exactly "Bo b" after the Space.
  rig.name->SetText("Bo b");

  rig.Press(KeyCode::Space);
  EXPECT_TRUE(rig.name->isFocused());
  EXPECT_TRUE(rig.pressed.empty());

  rig.Press(KeyCode::Return);
  EXPECT_FALSE(rig.name->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Bo b"}));
  EXPECT_TRUE(rig.pressed.empty());  // the Enter that ends the edit presses nothing

  // The field no longer has the focus, so the same key now reaches the default button.
  rig.Press(KeyCode::Return);
  EXPECT_EQ(rig.pressed, (std::vector<std::string>{"start"}));
}

TEST(SubmitKeys, TheKeyboardStickStillSteersWhileEnterIsPressed) {
  MenuRig rig;
  FloatingJoystick* stick = nullptr;
  {
    // Sort order -1 puts this canvas below the menu, and its area ends at y 300, under the lowest
    // menu widget at 400, so it covers none of them.
    Canvas& canvas = uitest::MakeCanvas(rig.harness.Engine(), "stick canvas", -1);
    Image& area = uitest::MakeImage(rig.harness.Engine(), canvas.transform(), "area", {0, 0, 1080, 300});
    stick = &area.gameObject().AddComponent<FloatingJoystick>();
  }
  rig.input().SetKey(KeyCode::D, true);
  rig.input().SetKey(KeyCode::Return, true);
  // Both keys go down in the same frame: Enter must press the button without keeping D from the
  // stick, which reads fully right, (1, 0).
  rig.harness.Step();
  EXPECT_EQ(rig.pressed, (std::vector<std::string>{"start"}));
  EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-4f);
  EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-4f);
}

// Two panels on one canvas, the later sibling drawn on top, and one on a higher canvas, hidden
// until a test shows it. Each close button hides its panel.
struct PanelRig {
  Harness harness;
  Panel* lower = nullptr;
  Panel* upper = nullptr;
  Panel* dialog = nullptr;
  std::vector<std::string> closed;
  // Counts calls of the app's callback, which must stay at zero as long as a panel takes the key.
  int escapes = 0;

  PanelRig() {
    harness.RegisterScene(0, [this](Engine& engine) {
      Canvas& canvas = uitest::MakeCanvas(engine, "screens", 0);
      lower = &MakePanel(engine, canvas.transform(), "lower");
      upper = &MakePanel(engine, canvas.transform(), "upper");
      Canvas& top = uitest::MakeCanvas(engine, "dialogs", 5);
      dialog = &MakePanel(engine, top.transform(), "dialog");
      dialog->gameObject().SetActive(false);
    });
    harness.LoadScene(0);
    // Tests may replace this or set it to null after the rig is built. Once replaced, escapes no
    // longer counts.
    ui().onEscapeWithoutPanel = [this] { ++escapes; };
  }
  Panel& MakePanel(Engine& engine, Transform& parent, const std::string& label) {
    Image& back = uitest::MakeImage(engine, parent, label, {0, 0, 1080, 1920});
    auto& panel = back.gameObject().AddComponent<Panel>();
    // A child of the panel's image, so hiding the panel hides its close button with it.
    Button& close = uitest::MakeButton(engine, back.transform(), label + " close", {900, 1800, 100, 100}, nullptr);
    GameObject* object = &back.gameObject();
    // This listener is the only place that records and hides a panel, so an entry in closed shows
    // that Escape went through the close button and not around it. Label and object are copied, as
    // both locals end with MakePanel.
    close.onClick.AddListener([this, label, object] {
      closed.push_back(label);
      object->SetActive(false);
    });
    // Ties the button to the panel. A panel with this reference empty is skipped by Escape.
    panel.closeButton = &close;
    return panel;
  }
  UiSystem& ui() { return uitest::Ui(harness.Engine()); }
  void Escape() {
    Input& input = harness.Engine().GetOrAddSystem<Input>();
    input.SetKey(KeyCode::Escape, true);
    harness.Step();
    input.SetKey(KeyCode::Escape, false);
    harness.Step();
  }
};

TEST(EscapeKey, ClosesPanelsFromTheTopDownThenCallsTheAppOnce) {
  PanelRig rig;
  // Shown first so that all three panels are open. The dialog's canvas has sort order 5 against 0,
  // so it is the first to close.
  rig.dialog->gameObject().SetActive(true);
  rig.Escape();
  EXPECT_EQ(rig.closed, (std::vector<std::string>{"dialog"}));
  rig.Escape();
  rig.Escape();
  EXPECT_EQ(rig.closed, (std::vector<std::string>{"dialog", "upper", "lower"}));
  EXPECT_EQ(rig.escapes, 0);

  // The three presses before this one hid one panel each, so this fourth one finds none and goes
  // to the callback.
  rig.Escape();
  EXPECT_EQ(rig.escapes, 1);
  EXPECT_EQ(rig.closed.size(), 3u);

  // Held over several frames, it is still one press.
  Input& input = rig.harness.Engine().GetOrAddSystem<Input>();
  input.SetKey(KeyCode::Escape, true);
  rig.harness.Step(4);
  EXPECT_EQ(rig.escapes, 2);
}

TEST(EscapeKey, APanelWithoutACloseButtonIsPassedOver) {
  PanelRig rig;
  // Empties the reference only: the panel stays open and on top, yet Escape goes on to "lower".
  rig.upper->closeButton.Reset();
  rig.Escape();
  EXPECT_EQ(rig.closed, (std::vector<std::string>{"lower"}));
  EXPECT_EQ(rig.escapes, 0);
}

TEST(EscapeKey, ATopPanelWhoseCloseButtonCannotBePressedKeepsEscapeFromThePanelsBelow) {
  PanelRig rig;
  // Unlike an empty reference, a close button that exists but can't be pressed still uses up the
  // key: neither "lower" nor the callback gets it.
  rig.upper->closeButton->interactable = false;
  rig.Escape();
  EXPECT_TRUE(rig.closed.empty());
  EXPECT_EQ(rig.escapes, 0);
}

TEST(EscapeKey, WithNoPanelAndNoCallbackNothingHappens) {
  PanelRig rig;
  // Clears the callback the rig installed, so Escape finds neither a panel nor a function to call.
  rig.ui().onEscapeWithoutPanel = nullptr;
  rig.lower->gameObject().SetActive(false);
  rig.upper->SetEnabled(false);  // a disabled panel is no panel
  rig.Escape();
  EXPECT_TRUE(rig.closed.empty());
  EXPECT_EQ(rig.escapes, 0);
}

TEST(EscapeKey, TheCallbackMayReplaceItselfWhileRunning) {
  PanelRig rig;
  // Both panels must be out of the way, or they would take the key before the callback. The dialog
  // is hidden from the start.
  rig.lower->gameObject().SetActive(false);
  rig.upper->gameObject().SetActive(false);
  std::vector<std::string> calls;
  rig.ui().onEscapeWithoutPanel = [&] {
    calls.push_back("menu");
    // The assignment replaces the callback while it is still running. The new one refers to the
    // test's own calls, not to anything held by the old one, so it stays valid afterwards, and it
    // must not run until the second Escape.
    rig.ui().onEscapeWithoutPanel = [&] { calls.push_back("game"); };
  };
  rig.Escape();
  rig.Escape();
  EXPECT_EQ(calls, (std::vector<std::string>{"menu", "game"}));
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
