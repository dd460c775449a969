// Who sent a bot off the floor: a bot kicked or shot off by the player counts for the player, one
// that walks off, or is struck by another bot, or falls long after the player's strike, by itself.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "characters/controls.h"
#include "characters/power_ups.h"
#include "characters/projectile.h"
#include "core/fall_tracker.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/hud_scene.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using hud_test::HudScene;

namespace {

enum class Strike { None, Kick, Shot };

struct FallCase {
  const char* name;
  const char* striker;  // tag of the character behind the bot
  Strike strike;
  bool walksOff;  // the bot walks off the side by itself
  bool byPlayer;
};

void PrintTo(const FallCase& c, std::ostream* os) {
  *os << c.name;
}

// A small kinematic shot flying along its facing.
Prefab Shot() {
  return {"Shot", [](Engine& engine) -> GameObject& {
            GameObject& shot = engine.CreateGameObject("Shot");
            auto& tip = shot.AddComponent<SphereCollider>();
            tip.SetRadius(0.2f);
            tip.SetIsTrigger(true);
            shot.AddComponent<Rigidbody>().SetIsKinematic(true);
            auto& projectile = shot.AddComponent<Projectile>();
            projectile.speed = 8;
            projectile.force = 12;
            return shot;
          }};
}

class BotFalls : public ::testing::TestWithParam<FallCase> {};

// A floor whose front edge is half a metre ahead of the bot; the striker stands behind the bot,
// facing it, well inside the floor.
TEST_P(BotFalls, CountForThePlayerOnlyAfterTheirStrike) {
  const FallCase& c = GetParam();
  HudScene scene({.hud = false});
  scene.Ground(3, {0, 0, -1.5f}, {3, 1, 4});
  Controls& striker = scene.Character({.tag = c.striker,
                                       .position = {0, 3, -1.5f},
                                       .floating = false,
                                       .canKick = c.strike == Strike::Kick,
                                       .kickForce = 10});
  Controls& bot =
      scene.Character({.position = {0, 3, 0}, .floating = false, .speed = c.walksOff ? 2.0f : 0.0f});
  bot.Horizontal = c.walksOff ? 1.0f : 0.0f;
  if (c.strike == Strike::Shot) {
    PowerUps& powers = striker.gameObject().AddComponent<PowerUps>();
    powers.bulletPrefab = Shot();
    GameObject& muzzle = scene.Engine().CreateGameObject("Muzzle");
    muzzle.transform().SetParent(&striker.transform(), false);
    muzzle.transform().SetLocalPosition({0, 0.5f, 0.8f});
    powers.muzzlePoints.emplace_back(muzzle.transform());
    powers.powerupTimer = 0.3f;
    powers.shootFront = true;
  }

  for (int frame = 0; frame < 600 && bot.gameObject().activeSelf(); ++frame) scene.harness.Step();

  ASSERT_FALSE(bot.gameObject().activeSelf()) << "the bot fell out";
  EXPECT_TRUE(striker.gameObject().activeSelf()) << "the striker stayed on the floor";
  const FallTracker* tracker = scene.Engine().GetSystem<FallTracker>();
  ASSERT_NE(tracker, nullptr);
  ASSERT_EQ(tracker->falls().size(), 1u) << "one fall, the bot's";
  const FallTracker::Fall& fall = tracker->falls().front();
  EXPECT_EQ(fall.byPlayer, c.byPlayer);
  EXPECT_EQ(fall.sinceStrike.has_value(), c.byPlayer) << "only the player's strikes are marked";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BotFalls,
    ::testing::Values(FallCase{"KickedOffByThePlayer", "Player", Strike::Kick, false, true},
                      FallCase{"ShotOffByThePlayer", "Player", Strike::Shot, false, true},
                      FallCase{"KickedOffByABot", "Bot", Strike::Kick, false, false},
                      FallCase{"ShotOffByABot", "Bot", Strike::Shot, false, false},
                      FallCase{"WalksOffBesideThePlayer", "Player", Strike::None, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The window, and that a strike belongs to the bot it touched and to that bot's next fall only, in
// the scene it was made in.
TEST(FallTrackerTest, AStrikeCountsForItsOwnBotWithinTheWindow) {
  const double window = FallTracker::kStrikeWindowSeconds;
  struct Step {
    const char* what;
    bool strike;  // else a fall
    std::uint64_t bot;
    double at;
  };
  const std::vector<Step> steps{
      {"bot 1 struck", true, 1, 10},
      {"bot 2 falls: the strike was on bot 1", false, 2, 10.5},
      {"bot 1 falls at the window's end", false, 1, 10 + window},
      {"bot 3 struck", true, 3, 20},
      {"bot 3 falls just after the window", false, 3, 20 + window + 0.01},
      {"bot 4 struck twice, the last strike counts", true, 4, 30},
      {"", true, 4, 30 + window},
      {"bot 4 falls", false, 4, 30 + window + 1},
      {"bot 1 falls again: its strike went with its first fall", false, 1, 31},
  };
  const std::vector<bool> expected{false, true, false, true, false};
  FallTracker tracker;
  for (const Step& step : steps) {
    if (step.strike) {
      tracker.Strike(step.bot, step.at);
    } else {
      tracker.Fell(step.bot, step.at);
    }
  }
  ASSERT_EQ(tracker.falls().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(tracker.falls()[i].byPlayer, expected[i]) << "fall " << i;
  }
  EXPECT_DOUBLE_EQ(tracker.falls()[1].time, 10 + window);

  // A scene load takes the strikes of the old scene's bots with it.
  tracker.Strike(5, 40);
  tracker.SceneLoaded(1);
  tracker.Fell(5, 40.5);
  EXPECT_FALSE(tracker.falls().back().byPlayer);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
