// SDL events into the engine's input models, through SDL's own queue on the dummy video driver:
// keys steering the joystick, mouse clicks on a high-DPI window, several fingers, controller
// axes and buttons, typing into a field, and the window's quit and pause signals.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/harness.h"
#include "platform/ui/floating_joystick.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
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

// The lower half of the 1080 x 1920 reference screen steers; a button sits high on the left and
// a four-character name field high on the right.
class SdlInputScene : public testing_support::SdlDriven<> {
 protected:
  void SetUp() override {
    StartSdl();
    // A skip raised inside StartSdl ends that call alone, so SetUp has to look for it; otherwise
    // it would go on to build the scene without SDL running.
    if (IsSkipped()) return;
    harness = std::make_unique<Harness>();
    harness->RegisterScene(0, [this](Engine& engine) {
      Canvas& canvas = uitest::MakeCanvas(engine);
      Image& area = uitest::MakeImage(engine, canvas.transform(), "touch area", {0, 0, 1080, 960});
      // Clear, so it hides nothing, yet it still catches the presses that steer.
      area.color = Color::clear();
      stick = &area.gameObject().AddComponent<FloatingJoystick>();
      RectTransform& base = uitest::MakeRect(engine, area.transform(), "base", {0, 0, 300, 300});
      base.SetPivot({0.5f, 0.5f});
      RectTransform& knob = uitest::MakeRect(engine, base.transform(), "knob", {0, 0, 120, 120});
      stick->background = &base;
      stick->handle = &knob;
      // Pixels of travel for full deflection: a drag of 50 reads as 0.5 on the axis.
      stick->handleRange = 100;
      play = &uitest::MakeButton(engine, canvas.transform(), "play", {100, 1500, 200, 200}, &clicks);
      field = &uitest::MakeImage(engine, canvas.transform(), "name", {600, 1500, 400, 140})
                   .gameObject()
                   .AddComponent<InputField>();
      field->SetCharacterLimit(4);
    });
    harness->LoadScene(0);
    AttachInput();
  }

  // Pumps the queue and runs the frame that reads it.
  SdlPumpResult Frame() {
    // Pumping comes before the step. The other way round, the frame would run without the events
    // just pushed, and a check after one Frame() would see the state before them.
    SdlPumpResult result = devices->PumpEvents();
    harness->Step();
    return result;
  }
  void Key(SDL_Scancode scancode, bool down) { Push(testing_support::KeyEvent(scancode, down)); }
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the fields filled in must be those that belong to the type. x and y
    // are window units counted from the top, unlike UI pixels, which count from the bottom.
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  void Window(Uint8 what, int data1 = 0, int data2 = 0) { Push(testing_support::WindowEvent(what, data1, data2)); }
  void Text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The buffer in SDL's event is a small fixed array. Text that does not fit is cut at a byte,
    // which could split a UTF-8 character, so keep the strings short.
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    Push(e);
  }
  Input& input() { return harness->Engine().GetOrAddSystem<Input>(); }
  UiSystem& ui() { return uitest::Ui(harness->Engine()); }

  FloatingJoystick* stick = nullptr;
  InputField* field = nullptr;
  Button* play = nullptr;
  int clicks = 0;
};

void ExpectAxes(const FloatingJoystick& stick, Vector2 expected) {
  EXPECT_NEAR(stick.Horizontal(), expected.x, 1e-3f);
  EXPECT_NEAR(stick.Vertical(), expected.y, 1e-3f);
}

TEST_F(SdlInputScene, HeldKeysSteerTheJoystickFromTheNextFrameAndReleaseCentresIt) {
  struct Case {
    std::string name;
    std::vector<SDL_Scancode> held;
    Vector2 expected;
  };
  // Two keys at right angles give a vector of length 1, so a diagonal is no faster than a straight
  // line: about 0.7071 on both axes.
  const float d = std::sqrt(0.5f);
  const std::vector<Case> cases = {
      {"W", {SDL_SCANCODE_W}, {0, 1}},
      {"S", {SDL_SCANCODE_S}, {0, -1}},
      {"A", {SDL_SCANCODE_A}, {-1, 0}},
      {"D", {SDL_SCANCODE_D}, {1, 0}},
      {"up", {SDL_SCANCODE_UP}, {0, 1}},
      {"down", {SDL_SCANCODE_DOWN}, {0, -1}},
      {"left", {SDL_SCANCODE_LEFT}, {-1, 0}},
      {"right", {SDL_SCANCODE_RIGHT}, {1, 0}},
      {"W and D", {SDL_SCANCODE_W, SDL_SCANCODE_D}, {d, d}},
      {"left and down", {SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN}, {-d, -d}},
      {"up and down cancel", {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (SDL_Scancode key : c.held) Key(key, true);
    // The keys are still in SDL's queue here; nothing moves until Frame() pumps them.
    ExpectAxes(*stick, {0, 0});
    Frame();
    ExpectAxes(*stick, c.expected);
    for (SDL_Scancode key : c.held) Key(key, false);
    Frame();
    ExpectAxes(*stick, {0, 0});
  }
}

TEST_F(SdlInputScene, CommandKeysReachInputAndUnknownKeysAreIgnored) {
  const std::vector<std::pair<SDL_Scancode, KeyCode>> keys = {
      {SDL_SCANCODE_SPACE, KeyCode::Space},
      {SDL_SCANCODE_RETURN, KeyCode::Return},
      {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
      {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
      {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
      {SDL_SCANCODE_TAB, KeyCode::Tab},
      {SDL_SCANCODE_F1, KeyCode::F1},
      {SDL_SCANCODE_F12, KeyCode::F12},
      {SDL_SCANCODE_0, KeyCode::Alpha0},
      {SDL_SCANCODE_9, KeyCode::Alpha9},
  };
  for (const auto& [scancode, key] : keys) {
    SCOPED_TRACE(SDL_GetScancodeName(scancode));
    Key(scancode, true);
    Frame();
    EXPECT_TRUE(input().GetKeyDown(key));
    // A held key repeats in SDL; the game sees one press.
    SDL_Event repeat{};
    // SDL marks auto-repeat in the event itself: another SDL_KEYDOWN with repeat set and no
    // SDL_KEYUP between.
    repeat.type = SDL_KEYDOWN;
    repeat.key.repeat = 1;
    repeat.key.keysym.scancode = scancode;
    Push(repeat);
    Frame();
    EXPECT_TRUE(input().GetKey(key));
    EXPECT_FALSE(input().GetKeyDown(key));
    Key(scancode, false);
    Frame();
    EXPECT_TRUE(input().GetKeyUp(key));
  }
  Key(SDL_SCANCODE_F13, true);
  Frame();
  EXPECT_TRUE(harness->Log().empty());
}

TEST_F(SdlInputScene, AClickAtTheButtonsCentreInWindowUnitsOfAHighDpiWindowPressesIt) {
  // Window 540 x 960 over a 1080 x 1920 drawable: the button's centre, (200, 1600) in UI pixels
  // from the bottom, is (100, 160) in window units from the top.
  devices->SetWindowSize({540, 960}, {1080, 1920});
  struct Case {
    std::string name;
    int x, y;
    // SDL can send a mouse event for a touch as well, marked SDL_TOUCH_MOUSEID. Counting both
    // would press the button twice for one finger.
    Uint32 which;
    int clicks;
  };
  // The scale is 2. (100, 800) becomes x 200 and 1600 from the top, so 320 from the bottom, in the
  // steering area. (200, 320) becomes (400, 1280), to the right of and below a button that spans
  // 100-300 by 1500-1700.
  const std::vector<Case> cases = {
      {"the centre", 100, 160, 0, 1},
      {"mirrored top to bottom", 100, 800, 0, 0},
      {"drawable pixels taken for window units", 200, 320, 0, 0},
      {"SDL's mouse copy of a finger", 100, 160, SDL_TOUCH_MOUSEID, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    Mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y, c.which);
    Mouse(SDL_MOUSEBUTTONUP, c.x, c.y, c.which);
    Frame();
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(SdlInputScene, AMouseDragSteersTheJoystickUntilTheButtonIsReleased) {
  devices->SetWindowSize({540, 960}, {1080, 1920});
  // In UI pixels this is (540, 520), inside the steering area, whose top is at 960.
  Mouse(SDL_MOUSEBUTTONDOWN, 270, 700);
  Mouse(SDL_MOUSEMOTION, 295, 700);  // 50 UI pixels right: half the knob's range
  Frame();
  ExpectAxes(*stick, {0.5f, 0});
  Mouse(SDL_MOUSEBUTTONUP, 295, 700);
  // Mouse() marks motions with the left button held, even this one after the release. The stick
  // must go by the release and stay centred.
  Mouse(SDL_MOUSEMOTION, 270, 600);
  Frame();
  ExpectAxes(*stick, {0, 0});
  EXPECT_FALSE(stick->activePointer());
}

TEST_F(SdlInputScene, TwoFingersEachPressAndTheJoystickFollowsTheFirstInItsArea) {
  // Fingers count 0-1 across the 1080 x 1920 window from the top: y 0.75 is 480 from the bottom.
  Finger(SDL_FINGERDOWN, 41, 0.25f, 0.75f);
  // 41 lands at (270, 480) and 42 at (810, 480), both inside the area. The stick belongs to 41, so
  // the moves of 42 do not count, and 48 pixels out of a range of 100 give 0.48.
  Finger(SDL_FINGERDOWN, 42, 0.75f, 0.75f);
  Finger(SDL_FINGERMOTION, 42, 0.95f, 0.9f);
  Finger(SDL_FINGERMOTION, 41, 0.25f, 0.725f);  // 48 pixels up
  Frame();
  ExpectAxes(*stick, {0, 0.48f});
  EXPECT_EQ(ui().pointersDown(), 2);

  Finger(SDL_FINGERUP, 41, 0.25f, 0.725f);
  Finger(SDL_FINGERMOTION, 42, 0.5f, 0.9f);
  Frame();
  ExpectAxes(*stick, {0, 0});
  EXPECT_EQ(ui().pointersDown(), 1) << "the second finger is still down, and does not take the stick";

  // A new finger takes the free id, and the stick with it, while the second stays down.
  Finger(SDL_FINGERDOWN, 43, 0.5f, 0.75f);
  Finger(SDL_FINGERMOTION, 43, 0.55f, 0.75f);  // 54 pixels right
  Frame();
  ExpectAxes(*stick, {0.54f, 0});
  EXPECT_EQ(ui().pointersDown(), 2);

  // 43 still reports a move after its lift, and 44 lifts without having pressed. Neither may add a
  // pointer or take the count below zero.
  Finger(SDL_FINGERUP, 42, 0.5f, 0.9f);
  Finger(SDL_FINGERUP, 43, 0.55f, 0.75f);
  Finger(SDL_FINGERMOTION, 43, 0.1f, 0.1f);
  Finger(SDL_FINGERUP, 44, 0.1f, 0.1f);
  Frame();
  EXPECT_EQ(ui().pointersDown(), 0) << "moves and lifts of fingers that are not down are ignored";
}

TEST(SdlInputStick, AxesMapToAStickWithYUpAndASmallRescaledDeadZone) {
  struct Case {
    std::int16_t x, y;
    Vector2 expected;
  };
  // Subtracting the dead zone and dividing by what is left lets the output rise from 0 at the
  // zone's edge to 1 at full deflection, with no jump at the edge.
  const float half = (0.5f - SdlInput::kStickDeadZone) / (1 - SdlInput::kStickDeadZone);
  const float d = std::sqrt(0.5f);
  // SDL's y axis points down, so -32768 is up. The dead zone works on the stick's length: 23170 on
  // both axes has length 1 and stays at 0.7071 each, where a dead zone per axis would lower it.
  // Full on both axes has length 1.414 and is cut back to 1.
  const std::vector<Case> cases = {
      {0, 0, {0, 0}},        {32767, 0, {1, 0}},      {-32768, 0, {-1, 0}},    {0, -32768, {0, 1}},
      {0, 32767, {0, -1}},   {3000, -3000, {0, 0}},  // resting off centre, inside the dead zone
      {16384, 0, {half, 0}}, {23170, -23170, {d, d}}, {32767, 32767, {d, -d}},  // a square gate's corner is
                                                                                // no faster than full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    const Vector2 stick = SdlInput::StickFromAxes(c.x, c.y);
    EXPECT_NEAR(stick.x, c.expected.x, 2e-3f);
    EXPECT_NEAR(stick.y, c.expected.y, 2e-3f);
  }
}

TEST_F(SdlInputScene, ControllerEventsDriveTheStickAndButtonsAndAControllerThatWillNotOpenIsLogged) {
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  // No added event announces controller 7 in this test; its axes and buttons count all the same.
  axis.caxis.which = 7;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  axis.caxis.value = 32767;
  Push(axis);
  axis.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTY;  // not the steering stick
  axis.caxis.value = -32768;
  Push(axis);
  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.which = 7;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  Push(button);
  Frame();
  ExpectAxes(*stick, {1, 0});
  EXPECT_TRUE(input().GetButtonDown(GamepadButton::A));

  // SDL reports one axis per event, so the stick has to be put together from remembered values. x
  // at 32767 and y at -32768 have length 1.414 and are cut back to 0.7071 each.
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  axis.caxis.value = -32768;
  Push(axis);
  Frame();
  // x is remembered while y moves.
  ExpectAxes(*stick, {std::sqrt(0.5f), std::sqrt(0.5f)});

  SDL_Event added{};
  added.type = SDL_CONTROLLERDEVICEADDED;
  // For an added controller, which is a device index, and no device is expected at 99, so opening
  // fails. For a removed one it is an instance id; this one matches nothing open and stays silent,
  // which leaves one new log entry.
  added.cdevice.which = 99;
  Push(added);
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 99;
  Push(removed);
  const auto before = harness->Log().size();
  Frame();
  EXPECT_EQ(harness->Log().size(), before + 1);
  EXPECT_TRUE(input().GetButton(GamepadButton::A));
}

TEST_F(SdlInputScene, TypedTextFillsTheFocusedFieldUpToItsLimitAndReturnEndsTheEdit) {
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& text) { ended.push_back(text); });
  // Text without a focused field is dropped, not kept for later: once the field is active it reads
  // aé with no z before it.
  Text("z");
  Frame();
  EXPECT_EQ(field->text(), "") << "no field has focus";

  field->ActivateInputField();
  Text("a\xC3\xA9");  // "aé"
  Frame();
  EXPECT_EQ(field->text(), "a\xC3\xA9");
  Key(SDL_SCANCODE_BACKSPACE, true);
  Frame();
  EXPECT_EQ(field->text(), "a") << "Backspace takes the whole two-byte character";
  // Text that is too long is taken up to the limit, not refused whole: one character is there
  // already, bcd fits and ef is dropped.
  Text("bcdef");
  Frame();
  EXPECT_EQ(field->text(), "abcd");
  Key(SDL_SCANCODE_RETURN, true);
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"abcd"});
  Text("x");
  // The edit is over, so neither the letter nor Backspace may change the name.
  Key(SDL_SCANCODE_BACKSPACE, true);
  Frame();
  EXPECT_EQ(field->text(), "abcd");
}

TEST_F(SdlInputScene, TheEnterOrEscapeThatEndsAnEditDoesNothingMore) {
  play->isDefault = true;
  for (const SDL_Scancode enter : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}) {
    SCOPED_TRACE(SDL_GetScancodeName(enter));
    clicks = 0;
    field->ActivateInputField();
    Key(enter, true);
    Frame();
    // Released so that the next Enter counts as a new press, made with no field focused.
    Key(enter, false);
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(clicks, 0) << "the Enter that confirmed the name also pressed the default button";
    Key(enter, true);
    Frame();
    Key(enter, false);
    Frame();
    EXPECT_EQ(clicks, 1) << "with no edit to end, Enter presses the default button";
  }
  int escapes = 0;
  ui().onEscapeWithoutPanel = [&] { ++escapes; };
  field->ActivateInputField();
  Key(SDL_SCANCODE_ESCAPE, true);
  Frame();
  EXPECT_FALSE(field->isFocused()) << "Escape leaves the field";
  EXPECT_EQ(escapes, 0) << "and does nothing more";
}

TEST_F(SdlInputScene, WindowEventsGiveQuitAndPauseAndLosingFocusLetsGoOfKeys) {
  struct Case {
    std::string name;
    std::vector<std::pair<Uint32, Uint8>> events;  // type, window event
    bool quit, paused;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, false, false},
      {"focus lost", {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST}}, false, true},
      {"focus lost and back",
       {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST}, {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED}},
       false,
       false},
      {"minimised", {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED}}, false, true},
      {"minimised and restored",
       {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED}, {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED}},
       false,
       false},
      {"sent to the background", {{SDL_APP_DIDENTERBACKGROUND, 0}}, false, true},
      {"quit", {{SDL_QUIT, 0}}, true, false},
      {"window closed", {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE}}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pause state lives in SdlInput from one pump to the next, so each case gets a new one
    // that starts unpaused; after a paused case, pauseChanged would otherwise come out wrong.
    devices = std::make_unique<SdlInput>(harness->Engine());
    for (const auto& [type, what] : c.events) {
      if (type == SDL_WINDOWEVENT) {
        Window(what);
      } else {
        SDL_Event e{};
        e.type = type;
        Push(e);
      }
    }
    const SdlPumpResult first = devices->PumpEvents();
    EXPECT_EQ(first.quit, c.quit);
    EXPECT_EQ(first.paused, c.paused);
    // The flag compares the state before and after the pump, so losing and regaining focus within
    // one pump counts as no change.
    EXPECT_EQ(first.pauseChanged, c.paused);
    const SdlPumpResult second = devices->PumpEvents();
    EXPECT_EQ(second.paused, c.paused);
    EXPECT_FALSE(second.pauseChanged) << "a change is reported once";
  }

  Key(SDL_SCANCODE_W, true);
  Frame();
  ExpectAxes(*stick, {0, 1});
  // No key-up for W is pushed: without a release on focus loss the stick would stay pushed up.
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Frame();
  ExpectAxes(*stick, {0, 0});
}

TEST_F(SdlInputScene, TheScreenSizeFollowsTheWindowAndItsDrawable) {
  devices->SetWindowSize({540, 960}, {1080, 1920});
  // Size events carry window units. The ratio of 2 from SetWindowSize still holds, so 300 x 500
  // becomes 600 x 1000.
  Window(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 500);
  Frame();
  EXPECT_EQ(ui().screenSize(), (Vector2{600, 1000})) << "the drawable keeps its scale to the window";

  devices->SetWindowSize({0, 960}, {1080, 1920});
  EXPECT_EQ(harness->Log().size(), 1u);
  EXPECT_EQ(ui().screenSize(), (Vector2{600, 1000}));

  SDL_Window* window = SDL_CreateWindow("zumbly", 0, 0, 360, 640, SDL_WINDOW_HIDDEN);
  if (!window) GTEST_SKIP() << "the dummy video driver made no window: " << SDL_GetError();
  devices->AttachWindow(window);
  EXPECT_EQ(ui().screenSize(), (Vector2{360, 640}));
  // The resize goes through SDL's queue as a window event, so it takes a Frame() to arrive.
  SDL_SetWindowSize(window, 400, 700);
  Frame();
  EXPECT_EQ(ui().screenSize(), (Vector2{400, 700}));
  // Detach first, so that devices is not left attached to a window that has been destroyed.
  devices->AttachWindow(nullptr);
  SDL_DestroyWindow(window);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
