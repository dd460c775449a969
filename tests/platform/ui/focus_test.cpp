// Keyboard and gamepad focus through SDL's own event queue on the dummy video driver: arrows and
// the d-pad move it to the nearest button that way, Tab and Shift+Tab in creation order, a panel
// keeps it among its own buttons and starts it on its default one, and the draw list marks the
// focused face only while the keys are in use.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/harness.h"
#include "platform/ui/input.h"
#include "platform/ui/panel.h"
#include "platform/ui/sdl_input.h"
#include "platform/ui/ui_system.h"
#include "ui_test_scene.h"
#include "support/sdl_events.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

enum class Press { Up, Down, Left, Right, Tab, ShiftTab, PadDown, PadRight, Enter, Escape };

// On the 1080 x 1920 screen: a default "start" button with a row of three under it. Over them a
// hidden panel holds "quit" low and its default "resume" high; resume is its close button.
class FocusScene : public testing_support::SdlDriven<> {
 protected:
  void SetUp() override {
    StartSdl();
    if (IsSkipped()) return;
    harness = std::make_unique<Harness>();
    harness->RegisterScene(0, [this](Engine& engine) {
      Canvas& canvas = uitest::MakeCanvas(engine);
      Add(engine, canvas.transform(), "start", {340, 1000, 400, 160}).isDefault = true;
      Add(engine, canvas.transform(), "a", {140, 700, 200, 200});
      Add(engine, canvas.transform(), "b", {440, 700, 200, 200});
      Add(engine, canvas.transform(), "c", {740, 700, 200, 200});
      Image& back = uitest::MakeImage(engine, canvas.transform(), "panel", {0, 0, 1080, 1920});
      panel = &back.gameObject().AddComponent<Panel>();
      Add(engine, back.transform(), "quit", {340, 800, 400, 160});
      Button& resume = Add(engine, back.transform(), "resume", {340, 1100, 400, 160});
      resume.isDefault = true;
      resume.onClick.AddListener([this] { panel->gameObject().SetActive(false); });
      panel->closeButton = resume;
      back.gameObject().SetActive(false);
    });
    harness->LoadScene(0);
    AttachInput();
  }

  Button& Add(Engine& engine, Transform& parent, const std::string& name, Rect r) {
    Button& button = uitest::MakeButton(engine, parent, name, r, &clicks[name]);
    buttons[name] = &button;
    return button;
  }
  void Frame() {
    devices->PumpEvents();
    harness->Step();
  }
  void Key(SDL_Scancode scancode, bool down) { Push(testing_support::KeyEvent(scancode, down)); }
  void Pad(Uint8 button, bool down) { Push(testing_support::PadButtonEvent(button, down)); }
  // Down in one frame, up in the next.
  void Do(Press press) {
    auto both = [&](auto send) {
      send(true);
      Frame();
      send(false);
      Frame();
    };
    switch (press) {
      case Press::Up:
        return both([&](bool d) { Key(SDL_SCANCODE_UP, d); });
      case Press::Down:
        return both([&](bool d) { Key(SDL_SCANCODE_DOWN, d); });
      case Press::Left:
        return both([&](bool d) { Key(SDL_SCANCODE_LEFT, d); });
      case Press::Right:
        return both([&](bool d) { Key(SDL_SCANCODE_RIGHT, d); });
      case Press::Tab:
        return both([&](bool d) { Key(SDL_SCANCODE_TAB, d); });
      case Press::ShiftTab:
        // All within one frame, as a quick typist (or xdotool) sends it.
        Key(SDL_SCANCODE_LSHIFT, true);
        Key(SDL_SCANCODE_TAB, true);
        Key(SDL_SCANCODE_TAB, false);
        Key(SDL_SCANCODE_LSHIFT, false);
        return Frame();
      case Press::PadDown:
        return both([&](bool d) { Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, d); });
      case Press::PadRight:
        return both([&](bool d) { Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, d); });
      case Press::Enter:
        return both([&](bool d) { Key(SDL_SCANCODE_RETURN, d); });
      case Press::Escape:
        return both([&](bool d) { Key(SDL_SCANCODE_ESCAPE, d); });
    }
  }
  // A left click at the centre of a button, in the window's top-down units.
  void ClickOn(const std::string& name) {
    const Vector2 at = ui().ToTopDown(buttons.at(name)->GetComponent<RectTransform>()->screenRect().center());
    for (const bool down : {true, false}) Push(testing_support::MouseButtonEvent(down, at));
    Frame();
  }
  // The names of the buttons whose faces the draw list marks as focused, as the painter reads it.
  std::vector<std::string> Ringed() const {
    std::vector<std::string> names;
    for (const UiDrawItem& item : uitest::Ui(harness->Engine()).DrawList()) {
      if (item.focused) names.push_back(item.graphic->gameObject().name());
    }
    return names;
  }
  std::string Target() {
    const Button* target = ui().SubmitTarget();
    return target ? target->gameObject().name() : "none";
  }
  UiSystem& ui() { return uitest::Ui(harness->Engine()); }

  Panel* panel = nullptr;
  std::map<std::string, Button*> buttons;
  std::map<std::string, int> clicks;
};

TEST_F(FocusScene, ArrowsTabAndThePadMoveTheRingAndEnterPressesWhatItRings) {
  using P = Press;
  struct Case {
    const char* name;
    std::vector<Press> presses;
    std::string focused;
  };
  const std::vector<Case> cases = {
      {"down goes straight below", {P::Down}, "b"},
      {"down then left", {P::Down, P::Left}, "a"},
      {"down then right", {P::Down, P::Right}, "c"},
      {"and back up", {P::Down, P::Right, P::Up}, "start"},
      {"nothing above: it stays", {P::Up}, "start"},
      {"arrows do not wrap", {P::Down, P::Left, P::Left}, "a"},
      {"the d-pad", {P::PadDown, P::PadRight}, "c"},
      {"tab in creation order", {P::Tab, P::Tab}, "b"},
      {"tab wraps", {P::Tab, P::Tab, P::Tab, P::Tab}, "start"},
      {"shift+tab goes back", {P::ShiftTab}, "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness->LoadScene(0);
    for (auto& [name, count] : clicks) count = 0;
    for (const Press p : c.presses) Do(p);
    EXPECT_EQ(Target(), c.focused);
    EXPECT_EQ(Ringed(), std::vector<std::string>{c.focused});
    Do(P::Enter);
    EXPECT_EQ(clicks[c.focused], 1);
  }
}

TEST_F(FocusScene, TheRingShowsOnlyWhileTheKeysAreInUse) {
  EXPECT_TRUE(Ringed().empty()) << "no key has been pressed";
  Do(Press::Up);
  EXPECT_EQ(Ringed(), std::vector<std::string>{"start"}) << "nothing above start: the ring only shows";
  ClickOn("a");
  EXPECT_EQ(clicks["a"], 1);
  EXPECT_TRUE(Ringed().empty()) << "the mouse hides it";
  Do(Press::Tab);
  EXPECT_EQ(Ringed(), std::vector<std::string>{"b"}) << "Tab goes on from the clicked button";
}

TEST_F(FocusScene, APanelStartsOnItsDefaultButtonAndKeepsTheFocusAmongItsOwn) {
  ClickOn("c");
  ASSERT_EQ(Target(), "c");
  panel->gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(Target(), "resume") << "not the button clicked before the panel came";
  Do(Press::Escape);
  EXPECT_EQ(Target(), "start") << "closed, the screen's focus starts on its default again";

  panel->gameObject().SetActive(true);
  Frame();
  Do(Press::Down);
  EXPECT_EQ(Target(), "quit");
  Do(Press::Down);
  Do(Press::Tab);
  Do(Press::Tab);
  EXPECT_EQ(Target(), "quit") << "the buttons under the panel are out of reach";
  Do(Press::Escape);
  EXPECT_EQ(clicks["resume"], 2) << "each Escape presses the panel's close button";
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_EQ(Target(), "start") << "back on the screen, the focus starts on its default";

  // Hidden and shown again by the game, with the focus left on quit: it starts over on resume.
  panel->gameObject().SetActive(true);
  Frame();
  Do(Press::Down);
  panel->gameObject().SetActive(false);
  Frame();
  panel->gameObject().SetActive(true);
  Frame();
  EXPECT_EQ(Target(), "resume");
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
