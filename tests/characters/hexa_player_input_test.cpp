// The crown chase's player input: the on-screen joystick, steered here with the keyboard and a
// gamepad through SDL's event queue, reaches the player's body from the start; a joystick that is
// not on screen when the input starts is never picked up.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <ostream>
#include <string>

#include "characters/hexa_player_controller.h"
#include "characters/hexa_player_input.h"
#include "platform/core/game_object.h"
#include "platform/testing/harness.h"
#include "platform/ui/floating_joystick.h"
#include "platform/ui/sdl_input.h"
#include "scenes/scene_kit.h"
#include "support/sdl_events.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

struct JoystickCase {
  const char* name;
  bool onScreenAtStart;
};

void PrintTo(const JoystickCase& c, std::ostream* os) {
  *os << c.name;
}

// The player's body with its input, and a joystick over the whole screen.
class HexaJoystick : public testing_support::SdlDriven<::testing::TestWithParam<JoystickCase>> {
 protected:
  void SetUp() override {
    StartSdl();
    if (IsSkipped()) return;
    harness = std::make_unique<Harness>();
    harness->RegisterScene(1, [this](Engine& engine) {
      GameObject& root = engine.CreateGameObject("Player");
      root.SetTag("Player");
      body = root.AddComponent<HexaPlayerController>();
      root.AddComponent<HexaPlayerInput>();
      Canvas& canvas = scenes::BuildScreenCanvas(engine);
      RectTransform& area = scenes::UiFill(canvas.transform(), "Joystick");
      joystick = area.gameObject();
      area.gameObject().AddComponent<FloatingJoystick>();
      if (!GetParam().onScreenAtStart) joystick->SetActive(false);
    });
    harness->LoadScene(1);
    AttachInput();
  }
  // Pumps the queue and runs the frame that reads it.
  void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      devices->PumpEvents();
      harness->Step();
    }
  }
  void Stick(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    Push(e);
  }
  void ExpectAxes(float horizontal, float vertical) {
    EXPECT_NEAR(body->Horizontal, horizontal, 1e-4f);
    EXPECT_NEAR(body->Vertical, vertical, 1e-4f);
  }

  Ref<HexaPlayerController> body;
  Ref<GameObject> joystick;
};

TEST_P(HexaJoystick, KeysAndTheStickSteerThePlayerOnlyThroughAJoystickOnScreenAtTheStart) {
  const bool steers = GetParam().onScreenAtStart;
  Frame();
  joystick->SetActive(true);  // too late for an input that has started without it
  Push(testing_support::KeyEvent(SDL_SCANCODE_D, true));
  Frame();
  ExpectAxes(steers ? 1 : 0, 0);
  Push(testing_support::KeyEvent(SDL_SCANCODE_D, false));
  Push(testing_support::KeyEvent(SDL_SCANCODE_W, true));
  Frame();
  ExpectAxes(0, steers ? 1 : 0);
  Push(testing_support::KeyEvent(SDL_SCANCODE_W, false));
  Frame();
  ExpectAxes(0, 0);

  Stick(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  Frame();
  ExpectAxes(steers ? -1 : 0, 0);
  Stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Stick(SDL_CONTROLLER_AXIS_LEFTY, 32767);  // the stick pulled back
  Frame();
  ExpectAxes(0, steers ? -1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Joysticks, HexaJoystick,
                         ::testing::Values(JoystickCase{"OnScreenFromTheStart", true},
                                           JoystickCase{"ShownAfterTheStart", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
