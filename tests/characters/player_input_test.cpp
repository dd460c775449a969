// The player's input: the on-screen joystick, steered here with the keyboard through SDL's event
// queue, reaches the player's character only once the round has begun.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "characters/player_controller.h"
#include "content/character_art.h"
#include "core/event_manager.h"
#include "platform/core/game_object.h"
#include "platform/testing/harness.h"
#include "platform/ui/floating_joystick.h"
#include "platform/ui/sdl_input.h"
#include "scenes/characters.h"
#include "scenes/classic_panels.h"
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
  bool shownAtRoundStart;  // otherwise on screen from the scene's start
};

void PrintTo(const JoystickCase& c, std::ostream* os) {
  *os << c.name;
}

// The bus, the player's template and a joystick over the whole screen.
class PlayerJoystick : public testing_support::SdlDriven<::testing::TestWithParam<JoystickCase>> {
 protected:
  void SetUp() override {
    StartSdl();
    if (IsSkipped()) return;
    harness = std::make_unique<Harness>();
    harness->RegisterScene(1, [this](Engine& engine) {
      engine.CreateGameObject("EventManager").AddComponent<EventManager>();
      player = engine.Instantiate(scenes::PlayerTemplate()).GetComponent<PlayerController>();
      Canvas& canvas = scenes::BuildScreenCanvas(engine);
      RectTransform& area = scenes::UiFill(canvas.transform(), "Joystick");
      joystick = area.gameObject();
      area.gameObject().AddComponent<FloatingJoystick>();
      if (GetParam().shownAtRoundStart) joystick->SetActive(false);
    });
    harness->LoadScene(1);
    AttachInput();
  }
  void Key(SDL_Scancode scancode, bool down) { Push(testing_support::KeyEvent(scancode, down)); }
  // Pumps the queue and runs the frame that reads it.
  void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      devices->PumpEvents();
      harness->Step();
    }
  }

  Ref<PlayerController> player;
  Ref<GameObject> joystick;
};

TEST_P(PlayerJoystick, SteersThePlayerFromTheRoundsStartOnly) {
  Frame(3);  // the player has started
  Key(SDL_SCANCODE_D, true);
  Frame(5);
  EXPECT_FLOAT_EQ(player->Horizontal, 0) << "held through the countdown";

  joystick->SetActive(true);
  EventManager::Trigger(EventKind::GAME_STARTED);
  Frame();
  EXPECT_NEAR(player->Horizontal, 1, 1e-4f);
  EXPECT_NEAR(player->Vertical, 0, 1e-4f);
  Key(SDL_SCANCODE_D, false);
  Key(SDL_SCANCODE_W, true);
  Frame();
  EXPECT_NEAR(player->Horizontal, 0, 1e-4f);
  EXPECT_NEAR(player->Vertical, 1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Joysticks, PlayerJoystick,
                         ::testing::Values(JoystickCase{"OnScreenFromTheStart", false},
                                           JoystickCase{"ShownAsTheRoundBegins", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
