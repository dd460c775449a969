// The autopilot's slips: over a few minutes of the classic arena it both wins and loses rounds,
// plays on through the loss panel, and a seed replays the same rounds.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"
#include "platform/ui/ui_system.h"
#include "scenes/arenas.h"
#include "tools/autopilot.h"
#include "tools/round_watcher.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using platform::testing::Harness;
using platform::testing::HarnessOptions;

namespace {

struct Played {
  std::vector<tools::RoundResult> rounds;
  int continues = 0;  // presses of a result panel's continue button, or of the session-ad offer's no thanks
};

// `seconds` of game time of the classic arena from the boot scene, with the autopilot at the stick.
Played Autoplay(std::uint64_t seed, double seconds, tools::Habits habits = {},
               scenes::Arena arena = scenes::Arena::Classic, int* rankPoints = nullptr) {
  Harness harness(HarnessOptions{.seed = seed});
  scenes::RegisterArena(harness.Engine(), arena);
  harness.LoadScene(scenes::kBootScene);
  auto& watcher = harness.Engine().AddSystem(std::make_unique<tools::RoundWatcher>(harness.Engine()));
  harness.Engine().AddSystem(std::make_unique<tools::Autopilot>(harness.Engine(), habits, seed));
  harness.StepSeconds(seconds);
  watcher.Finish();
  Played played{.rounds = watcher.rounds()};
  for (const std::string& line : harness.Log()) {
    if (line.find("autopilot presses continue") != std::string::npos ||
        line.find("autopilot presses restart") != std::string::npos ||
        line.find("autopilot presses no thanks") != std::string::npos)
      ++played.continues;
  }
  if (rankPoints) *rankPoints = platform::Prefs::GetInt("Rank", 0);
  return played;
}

std::string Outcomes(const Played& played) {
  std::string s;
  for (const tools::RoundResult& r : played.rounds) s += r.won ? 'W' : 'L';
  return s;
}

TEST(AutopilotSlipsTest, WinsSomeRoundsLosesOthersAndPlaysOnAfterALoss) {
  const Played played = Autoplay(1, 180);
  const std::string outcomes = Outcomes(played);
  EXPECT_NE(outcomes.find('W'), std::string::npos) << outcomes;
  // A loss followed by another round: the later loss panel was pressed and the next round began.
  const auto loss = outcomes.find('L');
  ASSERT_NE(loss, std::string::npos) << outcomes;
  EXPECT_LT(loss + 1, outcomes.size()) << outcomes;
  EXPECT_GE(played.continues, static_cast<int>(loss) + 1) << outcomes;
}

TEST(AutopilotSlipsTest, TheSameSeedPlaysTheSameRounds) {
  // A seed whose slips lose the first round.
  const Played first = Autoplay(4, 100);
  const Played second = Autoplay(4, 100);
  ASSERT_EQ(Outcomes(first), Outcomes(second));
  for (std::size_t i = 0; i < first.rounds.size(); ++i) {
    EXPECT_DOUBLE_EQ(first.rounds[i].duration, second.rounds[i].duration) << "round " << i;
    EXPECT_EQ(first.rounds[i].coinsAfter, second.rounds[i].coinsAfter) << "round " << i;
  }
  // The slips are part of what was replayed: the run holds a lost round.
  EXPECT_NE(Outcomes(first).find('L'), std::string::npos) << Outcomes(first);
}

// The stick the autopilot holds over the first ten seconds of play, one frame after another.
struct StickStats {
  int changes = 0;  // frames whose stick differs from the frame before (the first from none)
  int held = 0;     // frames with the stick pushed
};

StickStats WatchTheStick(tools::Habits habits) {
  Harness harness(HarnessOptions{.seed = 5});
  scenes::RegisterArena(harness.Engine(), scenes::Arena::Classic);
  harness.LoadScene(scenes::kBootScene);
  harness.Engine().AddSystem(std::make_unique<tools::Autopilot>(harness.Engine(), habits));
  for (int frame = 0; frame < 60 * 20; ++frame) {
    if (GameManager::Instance && GameManager::Instance->State() == GameManager::GameState::Game) break;
    harness.Step();
  }
  EXPECT_EQ(GameManager::Instance->State(), GameManager::GameState::Game);
  auto& ui = harness.Engine().GetOrAddSystem<platform::UiSystem>();
  StickStats stats;
  platform::Vector2 last{0, 0};
  for (int frame = 0; frame < 60 * 10; ++frame) {
    harness.Step();
    const platform::Vector2 stick = ui.joystickOverride().value_or(platform::Vector2{0, 0});
    if (stick != last) ++stats.changes;
    if (stick.magnitude() > 0.5f) ++stats.held;
    last = stick;
  }
  return stats;
}

TEST(AutopilotSlipsTest, ReactionTimeAndHesitationShowInTheStick) {
  struct Case {
    const char* name;
    tools::Habits habits;
    int minChanges, maxChanges;
    int minHeld, maxHeld;
  };
  tools::Habits slow = tools::Habits::Flawless();
  slow.lookMin = slow.lookMax = 0.5;
  tools::Habits frozen = tools::Habits::Flawless();
  frozen.hesitateChance = 1;
  frozen.hesitateMin = frozen.hesitateMax = 1;
  const Case cases[] = {
      // The steady chase re-aims nearly every frame and keeps the stick pushed.
      {"a look every frame", tools::Habits::Flawless(), 150, 600, 500, 600},
      {"a look every half second", slow, 3, 21, 500, 600},
      {"always hesitating", frozen, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const StickStats stats = WatchTheStick(c.habits);
    EXPECT_GE(stats.changes, c.minChanges) << c.name;
    EXPECT_LE(stats.changes, c.maxChanges) << c.name;
    EXPECT_GE(stats.held, c.minHeld) << c.name;
    EXPECT_LE(stats.held, c.maxHeld) << c.name;
  }
}

// Over-steer alone, every time the chase reaches the ring and for longer than the way to the rim
// takes: the player runs off the island in the first round.
TEST(AutopilotSlipsTest, OverSteerAtTheRingRunsThePlayerOffTheIsland) {
  tools::Habits habits = tools::Habits::Flawless();
  habits.overSteerChance = 1;
  habits.overSteerMin = habits.overSteerMax = 3;
  const Played played = Autoplay(1, 45, habits);
  ASSERT_FALSE(played.rounds.empty());
  EXPECT_FALSE(played.rounds.front().won);
}

}  // namespace

// On the sinking floor the autopilot starts rounds from the HUD, plays them out and restarts; every
// round has the place the HUD showed, and the coins and rank points follow the rounds.
// On a third round the rate prompt comes up over the start screen: the autopilot likes the game,
// rates later, and then starts the round, in both round flows.
TEST(AutopilotRateTest, AnswersTheRatePromptYesThenLaterAndPlaysOn) {
  for (const scenes::Arena arena : {scenes::Arena::Classic, scenes::Arena::Hexagon}) {
    SCOPED_TRACE(std::string(scenes::ArenaName(arena)));
    Harness harness;
    harness.Store().SetInt("SessionsCount", 3);
    scenes::RegisterArena(harness.Engine(), arena);
    harness.LoadScene(scenes::kBootScene);
    harness.Engine().AddSystem(std::make_unique<tools::Autopilot>(harness.Engine()));
    harness.StepSeconds(scenes::kBootSeconds + 8);
    std::vector<std::string> presses;
    for (const std::string& line : harness.Log()) {
      const std::size_t at = line.find("autopilot presses ");
      if (at != std::string::npos) presses.push_back(line.substr(at + 18));
    }
    ASSERT_GE(presses.size(), 3u);
    EXPECT_EQ(presses[0], "yes");
    EXPECT_EQ(presses[1], "later");
    EXPECT_EQ(presses[2], "start");
    EXPECT_EQ(harness.Store().GetInt("Rated", 0), 0);
  }
}

TEST(AutopilotRunnerTest, PlaysRoundAfterRoundOnTheSinkingFloor) {
  int rank = -1;
  const Played played = Autoplay(3, 150, {}, scenes::Arena::Hexagon, &rank);
  ASSERT_GE(played.rounds.size(), 2u) << Outcomes(played);
  int coins = 0;
  int wins = 0;
  for (std::size_t i = 0; i < played.rounds.size(); ++i) {
    const tools::RoundResult& r = played.rounds[i];
    ASSERT_TRUE(r.placement.has_value()) << "round " << i;
    if (r.won) {
      EXPECT_EQ(*r.placement, 1) << "round " << i;
    } else {
      EXPECT_GE(*r.placement, 2) << "round " << i;
    }
    wins += r.won ? 1 : 0;
    coins += r.won ? 100 : 50;
    // The last round's coins are credited only when its panel is left.
    if (i + 1 < played.rounds.size()) {
      EXPECT_EQ(r.coinsAfter, coins) << "round " << i;
    }
  }
  EXPECT_GE(played.continues, static_cast<int>(played.rounds.size()) - 1);
  EXPECT_EQ(rank, wins) << Outcomes(played);
}

// The runner's turn on a sinking floor: a field of tiles two units apart (inner radius 1) in rows
// along z, the runner at the origin heading along +z (yaw 0, so a positive turn is to the right, +x).
namespace {
using Tiles = std::vector<tools::Autopilot::FloorTile>;
Tiles Field(float halfWidth, float halfDepth) {
  Tiles tiles;
  for (float x = -halfWidth; x <= halfWidth; x += 2)
    for (float z = -halfDepth; z <= halfDepth; z += 2) tiles.push_back({x, z, true, 1});
  return tiles;
}
void Sink(Tiles& tiles, float minX, float maxX, float minZ, float maxZ) {
  for (auto& t : tiles) {
    if (t.x >= minX && t.x <= maxX && t.z >= minZ && t.z <= maxZ) {
      t.live = false;
      t.height = 0.025f;
    }
  }
}
float TurnOn(Tiles tiles, platform::Vector3 at = {}, platform::Vector3 centre = {},
             std::vector<platform::Vector3> others = {}, std::vector<platform::Vector3> lures = {}) {
  return tools::Autopilot::Turn(at, 0, tools::Autopilot::Floor::Of(std::move(tiles), centre), others, lures);
}
}  // namespace

TEST(AutopilotRunnerTest, HeadsForOpenFloorAwayFromHolesCrowdsAndTheRim) {
  using platform::Vector3;
  EXPECT_FLOAT_EQ(TurnOn(Field(20, 20)), 0) << "live floor all round: straight on";
  {
    auto tiles = Field(20, 20);
    Sink(tiles, -20, 1, 1, 20);  // ahead, ahead-left and the whole left side further out
    Sink(tiles, -20, -3, -20, 20);
    EXPECT_GT(TurnOn(tiles), 0) << "a hole ahead and to the left: turn right";
  }
  {
    auto tiles = Field(20, 20);
    Sink(tiles, -1, 20, 1, 20);  // the mirror image
    Sink(tiles, 3, 20, -20, 20);
    EXPECT_LT(TurnOn(tiles), 0) << "a hole ahead and to the right: turn left";
  }
  {
    // The floor ends 3 units ahead and 3 to the left: the rim is a hole like any other.
    Tiles tiles;
    for (auto& t : Field(20, 20))
      if ((t.z <= 2 && t.x >= -2) || t.x > 2) tiles.push_back(t);
    EXPECT_GT(TurnOn(tiles), 0) << "water ahead, floor to the right";
  }
  {
    // A crowd ahead and all along the left on open floor: away from it, to the right.
    const std::vector<Vector3> crowd{{-2, 0, 2}, {-4, 0, 0}, {-4, 0, -3}, {-2, 0, 5}, {0, 0, 4}, {-6, 0, 2}};
    EXPECT_GT(TurnOn(Field(20, 20), {}, {}, crowd), 0);
  }
  // A pickup ahead and to the right on open floor: it goes for it; to the left, the other way.
  EXPECT_GT(TurnOn(Field(20, 20), {}, {}, {}, {{2, 0, 2}}), 0);
  EXPECT_LT(TurnOn(Field(20, 20), {}, {}, {}, {{-2, 0, 2}}), 0);
  // Near the rim of a small floor, heading outward (+z) with the middle behind to the left: it
  // turns back toward the middle although the floor ahead still holds.
  EXPECT_LT(TurnOn(Field(10, 10), {6, 0, 6}, {}), 0);
  {
    // Every tile around has sunk but a strip straight ahead that was just touched: it runs on over
    // it rather than turn into the water.
    auto tiles = Field(20, 20);
    Sink(tiles, -20, 20, -20, 20);
    for (auto& t : tiles) {
      if (t.x == 0 && t.z > 0 && t.z <= 8) {
        t.height = 1;  // touched, not sinking yet
      }
    }
    EXPECT_FLOAT_EQ(TurnOn(tiles), 0);
  }
}

TEST(AutopilotChaseTest, PlaysRoundAfterRoundOfTheCrownChaseAndTheReportSaysWhoHeldTheCrown) {
  int rank = -1;
  const Played played = Autoplay(3, 200, {}, scenes::Arena::Crown, &rank);
  ASSERT_GE(played.rounds.size(), 3u) << Outcomes(played);
  int coins = 0;
  int wins = 0;
  for (std::size_t i = 0; i < played.rounds.size(); ++i) {
    const tools::RoundResult& r = played.rounds[i];
    EXPECT_FALSE(r.placement.has_value()) << "round " << i;
    ASSERT_TRUE(r.heldCrown.has_value()) << "round " << i;
    // Won at the end of time with the crown, lost without it or by falling out.
    EXPECT_EQ(*r.heldCrown, r.won) << "round " << i;
    EXPECT_GT(r.duration, 0) << "round " << i;
    EXPECT_LE(r.duration, 60.5) << "round " << i;
    wins += r.won ? 1 : 0;
    coins += r.won ? 100 : 50;
    if (i + 1 < played.rounds.size()) {
      EXPECT_EQ(r.coinsAfter, coins) << "round " << i;
    }
  }
  EXPECT_GE(played.continues, static_cast<int>(played.rounds.size()) - 1);
  EXPECT_EQ(rank, wins) << Outcomes(played);
}

// The crown chase's stick on a field of tiles two units apart (a point is on the floor within 1.2
// of a centre, so that the tiles' corners meet) from x = -8 to 8 and z = -8 to 8, its middle at the origin.
TEST(AutopilotChaseTest, RunsAtTheHolderOrFromTheChasersWithoutLeavingTheFloor) {
  using platform::Vector3;
  std::vector<Vector3> tiles;
  for (float x = -8; x <= 8; x += 2)
    for (float z = -8; z <= 8; z += 2) tiles.push_back({x, 0, z});
  const auto onFloor = [&](Vector3 p) {
    for (const Vector3& t : tiles)
      if (std::hypot(t.x - p.x, t.z - p.z) < 1.2f) return true;
    return false;
  };
  struct Case {
    const char* name;
    Vector3 at;
    bool holding;
    Vector3 holder;
    std::vector<Vector3> chasers;
    Vector3 expected;  // the way the stick should lean
    float atLeast;     // its least agreement with that way (cosine)
  };
  const Case cases[] = {
      {"at the holder across the floor", {-4, 0, 0}, false, {4, 0, 0}, {}, {1, 0, 0}, 0.99f},
      {"at the holder behind", {2, 0, 2}, false, {-4, 0, -4}, {}, Vector3{-1, 0, -1}.normalized(), 0.9f},
      // The holder at the edge beyond the player: along the rim, never over it.
      {"at a holder past the rim", {8, 0, 0}, false, {12, 0, 0}, {}, {1, 0, 0}, -0.1f},
      {"from a chaser close behind", {0, 0, 0}, true, {}, {{-2, 0, 0}}, {1, 0, 0}, 0.7f},
      {"from chasers on both sides, out between them",
       {0, 0, 0},
       true,
       {},
       {{-2, 0, 0}, {2, 0, 0}},
       {0, 0, 1},
       0.7f},
      // Cornered at the rim: back in along it rather than off.
      {"from a chaser that has it at the rim", {8, 0, 0}, true, {}, {{6, 0, 0}}, {0, 0, 1}, -0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 stick = tools::Autopilot::ChaseStick(c.at, c.holding, c.holder, c.chasers, tiles, 1.2f, {});
    EXPECT_NEAR(stick.magnitude(), 1, 1e-4f);
    EXPECT_TRUE(onFloor(c.at + stick) && onFloor(c.at + stick * 2)) << stick.x << ", " << stick.z;
    if (c.atLeast > 0) {
      EXPECT_GE(Vector3::Dot(stick, c.expected), c.atLeast) << stick.x << ", " << stick.z;
    } else {
      EXPECT_LT(std::abs(Vector3::Dot(stick, {1, 0, 0})), 0.5f) << stick.x << ", " << stick.z;
    }
  }
  // Off the floor altogether, it heads for the middle.
  const Vector3 home = tools::Autopilot::ChaseStick({20, 0, 0}, true, {}, {{18, 0, 0}}, tiles, 1.2f, {});
  EXPECT_GT(Vector3::Dot(home, {-1, 0, 0}), 0.99f);
}

}  // namespace ZUMBLY_TEST_UNIT
