// The rigid-body character of the sinking-floor arenas: running and turning, the hops off the
// ground, the extra gravity, the death line, the kick cone, the kick's reach and immunity, and the
// win that stops only the player.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "characters/controls.h"
#include "characters/power_ups.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "support/hud_scene.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using hud_test::CharacterDef;
using hud_test::HudScene;

namespace {

Vector3 Forward(float yaw) {
  const float r = yaw * 3.14159265f / 180.0f;
  // Exactly behind stays exactly behind: no rounding left over from sin(pi).
  auto exact = [](float v) { return std::abs(v) < 1e-6f ? 0.0f : v; };
  return {exact(std::sin(r)), 0, exact(std::cos(r))};
}

struct MoveCase {
  const char* name;
  const char* tag;
  bool started;
  float yaw;
  float horizontal, vertical;
  float speed;
  Vector3 travelled;  // in one second
  float yawAfter;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

class ControlsMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ControlsMove, RunsAndTurnsForOneSecond) {
  const MoveCase& c = GetParam();
  HudScene scene({.hud = false});
  Controls& character =
      scene.Character({.tag = c.tag, .yaw = c.yaw, .canMove = c.started, .speed = c.speed, .turnSpeed = 90});
  character.Horizontal = c.horizontal;
  character.Vertical = c.vertical;
  const Vector3 start = character.transform().position();
  scene.harness.Step(60);
  const Vector3 moved = character.transform().position() - start;
  EXPECT_NEAR(moved.x, c.travelled.x, 0.02f);
  EXPECT_NEAR(moved.y, 0, 0.02f);
  EXPECT_NEAR(moved.z, c.travelled.z, 0.02f);
  const Vector3 facing = character.transform().forward();
  const Vector3 expected = Forward(c.yawAfter);
  EXPECT_NEAR(facing.x, expected.x, 0.01f);
  EXPECT_NEAR(facing.z, expected.z, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlsMove,
    ::testing::Values(
        // The player always runs straight ahead, whatever the stick says.
        MoveCase{"PlayerRunsAheadInItsOwnAxes", "Player", true, 90, 0, 0, 3, {3, 0, 0}, 90},
        // Two turns of 45: right and up both turn right.
        MoveCase{"PlayerTurnsRightByRightAndUp", "Player", true, 0, 0.5f, 0.5f, 0, {0, 0, 0}, 90},
        MoveCase{"PlayerTurnsLeftWithTheStickDown", "Player", true, 0, 0, -0.5f, 0, {0, 0, 0}, -45},
        MoveCase{"BotWalksInWorldAxesAndFacesItsWay", "Bot", true, 90, 0, 1, 3, {0, 0, 3}, 0},
        MoveCase{"BotKeepsItsHeadingAtRest", "Bot", true, 90, 0, 0, 3, {0, 0, 0}, 90},
        MoveCase{"NothingBeforeTheStart", "Player", false, 0, 1, 0, 3, {0, 0, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A hop shows as a rise of the vertical speed from one frame to the next.
int CountHops(HudScene& scene, Rigidbody& body, int frames, float jumpSpeed) {
  int hops = 0;
  float before = body.velocity().y;
  for (int i = 0; i < frames; ++i) {
    scene.harness.Step();
    const float now = body.velocity().y;
    if (now - before > jumpSpeed / 2) ++hops;
    before = now;
  }
  return hops;
}

TEST(ControlsTest, HopsOnLeavingTheGroundAndEveryCooldownWhileAirborne) {
  HudScene scene({.hud = false});
  GameObject& ground = scene.Ground(40);
  Controls& character =
      scene.Character({.position = {0, 40, 0}, .floating = false, .jumpCooldown = 0.5f, .gravity = 1});
  scene.harness.Step(60);  // settled on the ground
  ASSERT_TRUE(character.rb);
  character.jumpForce = 3;
  EXPECT_EQ(CountHops(scene, *character.rb, 60, 3), 0) << "standing on the ground";
  EXPECT_TRUE(character.onGround);
  EXPECT_TRUE(character.animator->GetBool("isMoving"));

  ground.SetActive(false);
  // Off at once, then at 0.5, 1.0 and 1.5 s.
  EXPECT_EQ(CountHops(scene, *character.rb, 96, 3), 4);
  EXPECT_FALSE(character.onGround);
  EXPECT_TRUE(character.animator->GetBool("isJumping"));
}

// A landing in the middle of the interval clears it: the next time off the ground hops at once.
TEST(ControlsTest, ALandingClearsTheHopInterval) {
  HudScene scene({.hud = false});
  GameObject& ground = scene.Ground(40);
  Controls& character = scene.Character(
      {.position = {0, 40, 0}, .floating = false, .jumpCooldown = 1, .gravity = 1, .collisionRadius = 0.05f});
  scene.harness.Step(60);
  character.jumpForce = 2;
  ground.SetActive(false);
  EXPECT_EQ(CountHops(scene, *character.rb, 3, 2), 1);
  ground.SetActive(true);
  scene.harness.Step(30);  // landed half a second into the interval
  ASSERT_TRUE(character.onGround);
  ground.SetActive(false);
  EXPECT_EQ(CountHops(scene, *character.rb, 6, 2), 1);
}

TEST(ControlsTest, ExtraGravityPullsBeforeTheStartWhileNothingElseMoves) {
  HudScene scene({.hud = false});
  Controls& plain =
      scene.Character({.position = {-5, 30, 0}, .canMove = false, .floating = false, .speed = 3});
  Controls& heavy = scene.Character({.position = {5, 30, 0},
                                     .canMove = false,
                                     .floating = false,
                                     .speed = 3,
                                     .jumpForce = 5,
                                     .gravity = 2});
  scene.harness.Step(30);
  const float plainFall = plain.rb->velocity().y;
  const float heavyFall = heavy.rb->velocity().y;
  ASSERT_LT(plainFall, -1);
  EXPECT_NEAR(heavyFall / plainFall, 3, 0.05f) << "the body's own gravity and twice it again";
  EXPECT_FLOAT_EQ(heavy.transform().position().x, 5);
  EXPECT_FLOAT_EQ(heavy.transform().position().z, 0);
}

struct DeathCase {
  const char* name;
  const char* tag;
  float y;
  bool started;
  int splashNum;
  bool dies;
};

void PrintTo(const DeathCase& c, std::ostream* os) {
  *os << c.name;
}

class ControlsDeath : public ::testing::TestWithParam<DeathCase> {};

TEST_P(ControlsDeath, BelowTheLineWhileRunning) {
  const DeathCase& c = GetParam();
  HudScene scene;
  scene.Engine().FindObjectOfType<FXManager>()->splashNum = c.splashNum;
  Controls& character = scene.Character({.tag = c.tag, .position = {0, c.y, 0}, .canMove = c.started});
  character.GetComponent<Rigidbody>()->SetIsKinematic(true);  // stays at exactly that height
  scene.harness.Step(60);

  EXPECT_EQ(character.gameObject().activeSelf(), !c.dies);
  const std::vector<std::string> splash =
      c.dies ? std::vector<std::string>{c.splashNum == 0 ? "Splash0" : "Splash1"}
             : std::vector<std::string>{};
  EXPECT_EQ(scene.Effects(), splash);
  const bool player = std::string(c.tag) == "Player";
  EXPECT_EQ(scene.Plays("splash"), c.dies && player ? 1 : 0) << "the player's splash, once";
  EXPECT_EQ(scene.deathPanel->activeSelf(), c.dies && player);
  EXPECT_EQ(scene.hub->OnWinGame.size(), c.dies && player ? 0u : 1u) << "the fallen player left the hub";
  EXPECT_EQ(scene.hub->OnGameStart.size(), c.dies && player ? 0u : 1u);
  // A bot's fall goes to the HUD's count and win check: the only bot falling wins the round.
  EXPECT_EQ(scene.winPanel->activeSelf(), c.dies && !player);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlsDeath,
                         ::testing::Values(DeathCase{"PlayerAtTheLineLives", "Player", 2.0f, true, 0, false},
                                           DeathCase{"PlayerJustBelowDies", "Player", 1.99f, true, 0, true},
                                           DeathCase{"BotJustBelowDies", "Bot", 1.99f, true, 1, true},
                                           DeathCase{"WaitingBelowTheLineLives", "Player", 1.0f, false, 0,
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

Vector3 Bearing(float degrees, float distance, float height = 10) {
  const Vector3 f = Forward(degrees);
  return {f.x * distance, height, f.z * distance};
}

struct ConeCase {
  const char* name;
  float searchAngle;
  float bearing;  // of the other character, from the kicker's facing
  bool kicks;
};

void PrintTo(const ConeCase& c, std::ostream* os) {
  *os << c.name;
}

class KickCone : public ::testing::TestWithParam<ConeCase> {};

TEST_P(KickCone, StartsAKickOnlyForSomeoneInside) {
  const ConeCase& c = GetParam();
  HudScene scene({.hud = false});
  scene.Character({.canKick = true, .kickSearchAngle = c.searchAngle});
  Controls& other = scene.Character({.position = Bearing(c.bearing, 1.5f)});
  scene.harness.Step(60);
  EXPECT_EQ(other.rb->velocity().magnitude() > 1, c.kicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, KickCone,
                         ::testing::Values(ConeCase{"Ahead", 90, 0, true},
                                           ConeCase{"InsideTheEdge", 90, 40, true},
                                           ConeCase{"OutsideTheEdge", 90, 50, false},
                                           ConeCase{"FullCircleAlmostBehind", 360, 179, true},
                                           ConeCase{"FullCircleRightBehind", 360, 180, false},
                                           ConeCase{"ClosedCone", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReachCase {
  const char* name;
  const char* kicker;
  // The effect the one ahead is in the middle of, if any.
  std::optional<Constants::PowerUps> effectAhead;
};

void PrintTo(const ReachCase& c, std::ostream* os) {
  *os << c.name;
}

class KickReach : public ::testing::TestWithParam<ReachCase> {};

// One character ahead starts the kick; the strike pushes everyone in reach, behind the kicker too,
// and a target standing higher is pushed less.
TEST_P(KickReach, PushesEveryoneInReach) {
  const ReachCase& c = GetParam();
  HudScene scene({.hud = false});
  Controls& kicker = scene.Character({.tag = c.kicker, .canKick = true, .kickForce = 4});
  Controls& ahead = scene.Character({.position = {0, 10, 1.5f}});
  Controls& behind = scene.Character({.position = {0, 10, -1.5f}});
  Controls& above = scene.Character({.position = {1, 11, 0}});
  Controls& far = scene.Character({.position = {0, 10, 5}});
  // Everyone carries power-ups; only the one ahead may be shrunk or grown, which makes it immune
  // for the effect's ten seconds.
  for (Controls* target : {&ahead, &behind, &above, &far}) {
    PowerUps& powerUps = target->gameObject().AddComponent<PowerUps>();
    powerUps.powerupTime = 10;
    if (target != &ahead) continue;
    if (c.effectAhead == Constants::PowerUps::Shrink) powerUps.Shrink();
    if (c.effectAhead == Constants::PowerUps::Expand) powerUps.Expand();
  }
  const bool immuneAhead = c.effectAhead.has_value();

  scene.harness.Step();
  for (int i = 0; i < 60 && behind.rb->velocity().magnitude() == 0; ++i) scene.harness.Step();

  const float push = 4;  // mass 1
  EXPECT_NEAR(behind.rb->velocity().z, -push, 1e-3f);
  EXPECT_NEAR(ahead.rb->velocity().z, immuneAhead ? 0 : push, 1e-3f);
  EXPECT_NEAR(above.rb->velocity().x, push / std::sqrt(2.0f), 1e-3f);
  EXPECT_NEAR(above.rb->velocity().y, 0, 1e-3f);
  EXPECT_EQ(far.rb->velocity().magnitude(), 0);
  EXPECT_EQ(kicker.rb->velocity().magnitude(), 0);

  // Hit effects for all three, the immune one included; coins and the sound only for the player.
  const bool byPlayer = std::string(c.kicker) == "Player";
  std::vector<std::string> effects;
  for (int i = 0; i < 3; ++i) {
    effects.push_back("KickHit");
    if (byPlayer) effects.push_back("Cash");
  }
  EXPECT_EQ(scene.Effects(), effects);
  EXPECT_EQ(scene.Plays("kick"), byPlayer ? 3 : 0);

  // The strike emptied what it found: a second one does nothing.
  kicker.Kick();
  EXPECT_EQ(scene.Effects().size(), effects.size());
  for (const Ref<Collider>& entry : kicker.Objects) EXPECT_FALSE(entry);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KickReach,
    ::testing::Values(ReachCase{"ByABot", "Bot", std::nullopt},
                      ReachCase{"ByThePlayer", "Player", std::nullopt},
                      ReachCase{"ShrunkTargetByThePlayer", "Player", Constants::PowerUps::Shrink},
                      ReachCase{"GrownTargetByABot", "Bot", Constants::PowerUps::Expand}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlsTest, WithoutKicksTheCounterNeverRunsDown) {
  for (const bool canKick : {false, true}) {
    SCOPED_TRACE(canKick ? "can kick" : "cannot kick");
    HudScene scene({.hud = false});
    Controls& kicker = scene.Character({.canKick = canKick, .kickDelay = 0.1f, .kickCooldown = 1});
    kicker.kickCounter = 0.5f;
    Controls& ahead = scene.Character({.position = {0, 10, 1.5f}});
    scene.harness.Step(90);
    if (canKick) {
      EXPECT_GT(ahead.rb->velocity().z, 1) << "kicked once the counter ran out";
    } else {
      EXPECT_FLOAT_EQ(kicker.kickCounter, 0.5f);
      EXPECT_EQ(ahead.rb->velocity().magnitude(), 0);
    }
  }
}

TEST(ControlsTest, TheWinStopsOnlyThePlayer) {
  HudScene scene({.hud = false});
  Controls& player = scene.Character({.tag = "Player", .position = {-3, 10, 0}, .speed = 2});
  Controls& bot = scene.Character({.position = {3, 10, 0}, .speed = 2});
  bot.Vertical = 1;
  scene.harness.Step(2);
  scene.hub->Win();
  const Vector3 playerAt = player.transform().position();
  const Vector3 botAt = bot.transform().position();
  scene.harness.Step(30);

  EXPECT_FALSE(player.canMove);
  EXPECT_TRUE(player.rb->isKinematic());
  EXPECT_TRUE(player.animator->GetBool("dance"));
  EXPECT_FLOAT_EQ(player.transform().position().z, playerAt.z);
  EXPECT_TRUE(bot.canMove);
  EXPECT_FALSE(bot.rb->isKinematic());
  EXPECT_FALSE(bot.animator->GetBool("dance"));
  EXPECT_NEAR(bot.transform().position().z - botAt.z, 1, 0.02f);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
