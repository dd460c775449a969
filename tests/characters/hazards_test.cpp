// The hazards of the sinking floor: a shot that pushes only bots and ends on any touch, the bomb's
// fuse and its blast on "Player" bodies, and the launch pad that throws any body up and along its
// own facing.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "characters/bomb.h"
#include "characters/controls.h"
#include "characters/pad.h"
#include "characters/projectile.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/hud_scene.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using hud_test::HudScene;

namespace {

// A still ball body of mass 1 with no gravity, centred on its position.
Rigidbody& Ball(Engine& engine, const char* tag, const Vector3& position, float yaw = 0) {
  GameObject& object = engine.CreateGameObject(tag);
  if (std::string(tag) != "Untagged") object.SetTag(tag);
  object.transform().SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
  object.AddComponent<SphereCollider>().SetRadius(0.5f);
  auto& body = object.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetConstraints(RigidbodyConstraints::FreezeRotation);
  return body;
}

// What a shot flies into.
enum class Target { Bot, Player, Floor, Trigger };

struct ShotCase {
  const char* name;
  Target target;
  bool pushed;
};

void PrintTo(const ShotCase& c, std::ostream* os) {
  *os << c.name;
}

class ShotHit : public ::testing::TestWithParam<ShotCase> {};

TEST_P(ShotHit, PushesOnlyBotsAndEndsOnAnyTouch) {
  const ShotCase& c = GetParam();
  auto hit = hud_test::Clip("hit");
  HudScene scene({.hud = false});
  SoundManager::instance->hit_SFX = hit.get();
  Engine& engine = scene.Engine();

  // The shot: a small kinematic trigger flying along +z.
  GameObject& shot = engine.CreateGameObject("Shot");
  shot.transform().SetPosition({0, 10, 0});
  auto& tip = shot.AddComponent<SphereCollider>();
  tip.SetRadius(0.2f);
  tip.SetIsTrigger(true);
  shot.AddComponent<Rigidbody>().SetIsKinematic(true);
  auto& projectile = shot.AddComponent<Projectile>();
  projectile.speed = 6;
  projectile.force = 5;

  Rigidbody* body = nullptr;
  const Vector3 ahead{0.3f, 10, 3};
  switch (c.target) {
    case Target::Bot:
      body = &Ball(engine, "Bot", ahead);
      break;
    case Target::Player:
      body = &Ball(engine, "Player", ahead);
      break;
    case Target::Floor: {
      GameObject& wall = engine.CreateGameObject("Floor");
      wall.transform().SetPosition(ahead);
      wall.AddComponent<BoxCollider>().SetSize({4, 4, 1});
      break;
    }
    case Target::Trigger: {
      GameObject& pickup = engine.CreateGameObject("Pickup");
      pickup.transform().SetPosition(ahead);
      auto& ball = pickup.AddComponent<SphereCollider>();
      ball.SetRadius(0.5f);
      ball.SetIsTrigger(true);
      break;
    }
  }

  scene.harness.StepSeconds(1);
  EXPECT_FALSE(shot.activeSelf());
  EXPECT_LT(shot.transform().position().z, 3) << "it stopped where it touched";
  EXPECT_EQ(scene.Played(), std::vector<std::string>{"hit"});
  if (!body) return;
  const Vector3 velocity = body->velocity();
  if (c.pushed) {
    // Mass 1: the velocity is the impulse, the centres' offset times the force, not a unit push.
    const Vector3 offset = ahead - shot.transform().position();
    EXPECT_NEAR(velocity.x, offset.x * 5, 1e-3f);
    EXPECT_NEAR(velocity.y, offset.y * 5, 1e-3f);
    EXPECT_NEAR(velocity.z, offset.z * 5, 1e-3f);
  } else {
    EXPECT_EQ(velocity.magnitude(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShotHit,
                         ::testing::Values(ShotCase{"BotIsPushed", Target::Bot, true},
                                           ShotCase{"PlayerIsNot", Target::Player, false},
                                           ShotCase{"Floor", Target::Floor, false},
                                           ShotCase{"AnotherTrigger", Target::Trigger, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BombCase {
  const char* name;
  float fuse;
  double quietSeconds;  // still there after this long
};

void PrintTo(const BombCase& c, std::ostream* os) {
  *os << c.name;
}

class BombBlast : public ::testing::TestWithParam<BombCase> {};

TEST_P(BombBlast, ThrowsPlayerBodiesAwayWhenTheFuseIsOut) {
  const BombCase& c = GetParam();
  auto boom = hud_test::Clip("boom");
  HudScene scene({.hud = false});
  Engine& engine = scene.Engine();
  GameObject& bombObject = engine.CreateGameObject("Bomb");
  bombObject.transform().SetPosition({0, 10, 0});
  auto& bomb = bombObject.AddComponent<Bomb>();
  bomb.explosionRadius = 3;
  bomb.explosionStrength = 6;
  bomb.bombTime = c.fuse;
  bomb.blastFX = hud_test::Effect("Blast");
  bomb.blastSfx = boom.get();
  const Ref<GameObject> bombRef(bombObject);

  Rigidbody& player = Ball(engine, "Player", {1, 12, 0});
  Rigidbody& bot = Ball(engine, "Bot", {-1, 10, 0});
  Rigidbody& crate = Ball(engine, "Untagged", {0, 10, 1.5f});
  Rigidbody& farPlayer = Ball(engine, "Player", {0, 10, 4});

  if (c.quietSeconds > 0) {
    scene.harness.StepSeconds(c.quietSeconds);
    EXPECT_TRUE(bombRef) << "the fuse is still burning";
    EXPECT_EQ(player.velocity().magnitude(), 0);
    EXPECT_TRUE(scene.Effects().empty());
  }
  int frames = 0;
  for (; frames < 60 && bombRef; ++frames) scene.harness.Step();
  ASSERT_FALSE(bombRef);
  if (c.fuse == 0) {
    EXPECT_EQ(frames, 1) << "gone on its first frame";
  }

  // Thrown along the unit direction away from the bomb, whatever the distance.
  const Vector3 away = Vector3{1, 2, 0}.normalized() * 6;
  EXPECT_NEAR(player.velocity().x, away.x, 1e-3f);
  EXPECT_NEAR(player.velocity().y, away.y, 1e-3f);
  EXPECT_NEAR(player.velocity().z, 0, 1e-3f);
  for (Rigidbody* still : {&bot, &crate, &farPlayer}) {
    EXPECT_EQ(still->velocity().magnitude(), 0) << still->gameObject().name();
  }
  EXPECT_EQ(scene.Effects(), std::vector<std::string>{"Blast"});
  EXPECT_EQ(scene.Played(), std::vector<std::string>{"boom"});
}

INSTANTIATE_TEST_SUITE_P(Cases, BombBlast,
                         ::testing::Values(BombCase{"NoFuse", 0, 0}, BombCase{"HalfSecondFuse", 0.5f, 0.45}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PadCase {
  const char* name;
  const char* tag;
  bool trigger;  // a trigger pad it enters, or a solid one it lands on
  float yaw;     // of the body launched
};

void PrintTo(const PadCase& c, std::ostream* os) {
  *os << c.name;
}

class PadLaunch : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadLaunch, ThrowsAnyBodyUpAndAlongItsFacingForOneStep) {
  const PadCase& c = GetParam();
  HudScene scene({.hud = false});
  Engine& engine = scene.Engine();
  GameObject& padObject = engine.CreateGameObject("Pad");
  auto& plate = padObject.AddComponent<BoxCollider>();
  plate.SetSize({4, 0.2f, 4});
  plate.SetIsTrigger(c.trigger);
  auto& pad = padObject.AddComponent<Pad>();
  pad.jumpForce = 500;
  pad.forwardForce = 250;

  // Over a solid pad the body falls onto it; in a trigger pad it floats inside.
  Rigidbody& body = Ball(engine, c.tag, {0, c.trigger ? 0 : 0.8f, 0}, c.yaw);
  body.SetUseGravity(!c.trigger);

  Vector3 launched;
  for (int frame = 0; frame < 60; ++frame) {
    scene.harness.Step();
    if (body.velocity().y > 5) {
      launched = body.velocity();
      break;
    }
  }
  // Force for one step of 0.02 s on mass 1: 500 gives 10 up, 250 gives 5 along the facing.
  ASSERT_GT(launched.y, 5) << "thrown up";
  const float r = c.yaw * 3.14159265f / 180;
  EXPECT_NEAR(launched.x, 5 * std::sin(r), 0.3f);
  EXPECT_NEAR(launched.z, 5 * std::cos(r), 0.3f);
  if (c.trigger) {
    EXPECT_NEAR(launched.y, 10, 1e-3f);
  }
  // Only that once: the horizontal speed does not grow afterwards.
  scene.harness.Step(10);
  EXPECT_NEAR(body.velocity().x, launched.x, 0.3f);
  EXPECT_NEAR(body.velocity().z, launched.z, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PadLaunch,
                         ::testing::Values(PadCase{"BotLandsOnASolidPad", "Bot", false, 0},
                                           PadCase{"PlayerFacingRightLandsOnIt", "Player", false, 90},
                                           PadCase{"UntaggedBodyEntersATriggerPad", "Untagged", true, 225}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
