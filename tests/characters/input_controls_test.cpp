// The player's input on the sinking-floor arenas: the keyboard, through SDL's event queue and the
// floating joystick's axes, turns the running player; a joystick hidden at first is found
// once it shows.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "characters/controls.h"
#include "characters/input_controls.h"
#include "core/events_manager.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/testing/harness.h"
#include "platform/ui/floating_joystick.h"
#include "scenes/classic_panels.h"
#include "scenes/scene_kit.h"
#include "support/sdl_events.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// The hub, a running player in the air (nothing but its input acts on it) and a joystick over the
// whole screen, hidden as the HUD hides it until the round starts.
class PlayerKeys : public testing_support::SdlDriven<> {
 protected:
  void SetUp() override {
    StartSdl();
    if (IsSkipped()) return;
    harness = std::make_unique<Harness>();
    harness->RegisterScene(1, [this](Engine& engine) {
      engine.CreateGameObject("EventsManager").AddComponent<EventsManager>();
      GameObject& root = engine.CreateGameObject("Player");
      root.SetTag("Player");
      root.transform().SetPosition({0, 10, 0});
      root.AddComponent<Rigidbody>().SetUseGravity(false);
      player = root.AddComponent<Controls>();
      player->canMove = true;
      player->turnSpeed = 90;
      root.AddComponent<InputControls>();
      Canvas& canvas = scenes::BuildScreenCanvas(engine);
      RectTransform& area = scenes::UiFill(canvas.transform(), "Joystick");
      area.gameObject().AddComponent<FloatingJoystick>();
      joystick = area.gameObject();
      joystick->SetActive(false);
    });
    harness->LoadScene(1);
    AttachInput();
  }
  void Key(SDL_Scancode scancode, bool down) { Push(testing_support::KeyEvent(scancode, down)); }
  void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      devices->PumpEvents();
      harness->Step();
    }
  }
  float Yaw() const {
    const Vector3 f = player->transform().forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
  }

  Ref<Controls> player;
  Ref<GameObject> joystick;
};

TEST_F(PlayerKeys, TurnKeysActOnceTheJoystickShows) {
  Frame(2);
  Key(SDL_SCANCODE_D, true);
  Frame(30);
  EXPECT_FLOAT_EQ(player->Horizontal, 0) << "the joystick is hidden";
  EXPECT_NEAR(Yaw(), 0, 1e-3f);

  joystick->SetActive(true);
  Frame(31);  // it is found, then about half a second of D
  EXPECT_NEAR(player->Horizontal, 1, 1e-4f);
  EXPECT_NEAR(Yaw(), 45, 2) << "turned right";

  Key(SDL_SCANCODE_D, false);
  Key(SDL_SCANCODE_LEFT, true);
  Frame(60);
  EXPECT_NEAR(player->Horizontal, -1, 1e-4f);
  EXPECT_NEAR(Yaw(), -45, 2) << "turned back left past the start";

  Key(SDL_SCANCODE_LEFT, false);
  Frame();
  const float settled = Yaw();
  Frame(30);
  EXPECT_FLOAT_EQ(player->Horizontal, 0);
  EXPECT_NEAR(Yaw(), settled, 1e-3f);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
