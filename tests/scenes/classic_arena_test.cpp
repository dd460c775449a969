// The first two scenes put together: the boot scene hands over to the classic arena, whose round
// can be played from the menu to a result; and the autopilot that plays it for the report.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bots/bots_manager.h"
#include "characters/kick.h"
#include "characters/name.h"
#include "characters/player_controller.h"
#include "core/game_manager.h"
#include "core/profile_manager.h"
#include "content/game_sounds.h"
#include "platform/core/scene_api.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"
#include "platform/render/animator_controller.h"
#include "platform/testing/harness.h"
#include "platform/ui/button.h"
#include "scenes/arenas.h"
#include "tools/autopilot.h"
#include "tools/round_watcher.h"
#include "scenes/classic_arena.h"
#include "ui/countdown_label.h"
#include "ui/loose.h"
#include "ui/menu.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using content::GameSounds;
using platform::testing::Harness;
using platform::testing::HarnessOptions;
using State = GameManager::GameState;

namespace {

struct Classic {
  Harness harness;
  explicit Classic(HarnessOptions options = {}) : harness(std::move(options)) {
    scenes::RegisterArena(harness.Engine(), scenes::Arena::Classic);
    harness.LoadScene(scenes::kBootScene);
  }
  // Through the boot scene's loader, to the arena's menu.
  void ToMenu() {
    harness.StepSeconds(scenes::kBootSeconds + 0.1);
    ASSERT_EQ(harness.Engine().activeSceneIndex(), scenes::kArenaScene);
    harness.StepSeconds(1);
  }
  void PressStart() {
    auto* menu = FindObjectOfType<Menu>();
    ASSERT_NE(menu, nullptr);
    harness.Click(*menu->startButton);
  }
};

TEST(ClassicArenaTest, TheBootSceneHandsOverToTheArenaAfterItsDelay) {
  Classic game;
  game.harness.StepSeconds(scenes::kBootSeconds - 0.1);
  EXPECT_EQ(game.harness.Engine().activeSceneIndex(), scenes::kBootScene);
  game.harness.StepSeconds(0.2);
  EXPECT_EQ(game.harness.Engine().activeSceneIndex(), scenes::kArenaScene);
}

TEST(ClassicArenaTest, ThePlayerStandsOnTheIslandAtTheSpawnPointWithItsNameTag) {
  Classic game;
  game.ToMenu();
  GameObject* player = FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  const Vector3 at = player->transform().position();
  EXPECT_NEAR(at.x, scenes::kClassicSpawn.x, 1e-3f);
  EXPECT_NEAR(at.z, scenes::kClassicSpawn.z, 1e-3f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(at, Vector3::down(), hit, 2, LayerMask::Everything(),
                               QueryTriggerInteraction::Ignore));
  EXPECT_LT(hit.distance, 0.7f);  // the grass right under the feet
  auto* controller = player->GetComponent<PlayerController>();
  ASSERT_TRUE(controller->charName);
  ASSERT_TRUE(controller->charName->nameText);
  EXPECT_EQ(controller->charName->nameText->text, "Player");
}

TEST(ClassicArenaTest, StartSpawnsTwelveBotsThenEverybodyMovesFourSecondsLater) {
  Classic game;
  game.ToMenu();
  game.PressStart();
  EXPECT_EQ(GameManager::Instance->State(), State::Countdawn);
  game.harness.StepSeconds(1.5);
  EXPECT_EQ(FindGameObjectsWithTag("Bot").size(), static_cast<std::size_t>(scenes::kClassicBotCount));
  EXPECT_EQ(BotsManager::Instance->BotsLeft(), scenes::kClassicBotCount);
  for (PlayerController* c : FindObjectsOfType<PlayerController>()) EXPECT_FALSE(c->canMove);
  game.harness.StepSeconds(2.6);
  EXPECT_EQ(GameManager::Instance->State(), State::Game);
  for (PlayerController* c : FindObjectsOfType<PlayerController>()) {
    EXPECT_TRUE(c->canMove);
    // Every character carries the parameters its controller sets and a kick whose strike the
    // animation delivers.
    ASSERT_TRUE(c->animator);
    const auto& controller = *c->animator->controller();
    for (const char* parameter : {"isMoving", "isFalling", "isJumping", "jumpToAir", "kick", "dance"}) {
      EXPECT_TRUE(controller.FindParameter(parameter) >= 0) << parameter;
    }
    EXPECT_TRUE(c->kick);
    EXPECT_GT(c->mass, 0);
  }
}

TEST(ClassicArenaTest, TheIntroCountsDownWithABeepOnEachNumber) {
  Classic game;
  game.ToMenu();
  game.PressStart();
  auto* countdown = FindObjectOfType<CountdownLabel>();
  ASSERT_NE(countdown, nullptr);
  const std::string beep = GameSounds::Of(game.harness.Engine()).countdownBeep->name();
  struct Moment {
    double at;  // seconds after the start button
    const char* shows;
    int beeps;
  };
  // Nothing while the menu is still sliding away, so that the two never overlap.
  const Moment moments[] = {{0.2, nullptr, 0}, {0.5, "READY?", 0}, {1.5, "3", 1},
                            {2.5, "2", 2},     {3.5, "1", 3},      {4.3, "GO!", 3}};
  const GameObject& menu = *FindObjectOfType<Menu>()->panel;
  double now = 0;
  for (const Moment& m : moments) {
    game.harness.StepSeconds(m.at - now);
    now = m.at;
    if (!m.shows) {
      EXPECT_TRUE(menu.activeInHierarchy()) << m.at;
      EXPECT_FALSE(countdown->label->gameObject().activeSelf()) << m.at;
      continue;
    }
    EXPECT_FALSE(menu.activeInHierarchy()) << m.at;
    ASSERT_TRUE(countdown->label->gameObject().activeSelf()) << m.at;
    EXPECT_EQ(countdown->label->text, m.shows) << m.at;
    const auto& played = game.harness.PlayedClips();
    EXPECT_EQ(
        std::count_if(played.begin(), played.end(), [&](const PlayedClip& p) { return p.clip == beep; }),
        m.beeps)
        << m.at;
  }
  game.harness.StepSeconds(1);
  EXPECT_FALSE(countdown->label->gameObject().activeSelf());
}

// The whole kick: the player's reach finds the bot, the animation's strike event pushes it away
// with a thud and a shower of coins.
TEST(ClassicArenaTest, ABotInReachIsKickedByTheAnimationsStrike) {
  Classic game;
  game.ToMenu();
  game.PressStart();
  game.harness.StepSeconds(4.2);
  ASSERT_EQ(GameManager::Instance->State(), State::Game);
  GameObject* player = FindWithTag("Player");
  GameObject* bot = FindGameObjectsWithTag("Bot").front();
  auto* body = bot->GetComponent<PlayerController>();
  const std::string thud = GameSounds::Of(game.harness.Engine()).kick->name();
  auto thuds = [&] {
    const auto& played = game.harness.PlayedClips();
    return std::count_if(played.begin(), played.end(), [&](const PlayedClip& p) { return p.clip == thud; });
  };
  bool pushed = false;
  // Hold the bot beside the player until the first kick may come (two seconds in) and lands.
  for (int frame = 0; frame < 60 * 3 && !pushed; ++frame) {
    if (body->impact.magnitude() > 1) {
      pushed = true;
      break;
    }
    bot->transform().SetPosition(player->transform().position() + Vector3{0.9f, 0, 0});
    game.harness.Step();
  }
  ASSERT_TRUE(pushed);
  EXPECT_GT(body->impact.x, 0) << "away from the player";
  EXPECT_EQ(thuds(), 1);
  EXPECT_NE(game.harness.Engine().Find("Money Particle"), nullptr);
}

TEST(ClassicArenaTest, AFingerOnTheScreenSteersThePlayerOnceTheRoundIsOn) {
  Classic game;
  game.ToMenu();
  game.PressStart();
  game.harness.StepSeconds(5);
  GameObject* player = FindWithTag("Player");
  const Vector3 before = player->transform().position();
  game.harness.PointerDown(540, 700);
  game.harness.PointerMove(660, 700);  // a drag to the right
  game.harness.StepSeconds(0.5);
  auto* controller = player->GetComponent<PlayerController>();
  EXPECT_NEAR(controller->Horizontal, 1, 1e-3f);
  EXPECT_NEAR(controller->Vertical, 0, 1e-3f);
  game.harness.PointerUp(660, 700);
  game.harness.Step();
  EXPECT_FLOAT_EQ(controller->Horizontal, 0);
  // Right is world +x (bots standing in the way may shorten the walk).
  EXPECT_GT((player->transform().position() - before).x, 0.5f);
}

TEST(ClassicArenaTest, BotsWanderButRarelyWalkOffOnTheirOwn) {
  Classic game;
  game.ToMenu();
  game.PressStart();
  game.harness.StepSeconds(34);
  // Thirty seconds of wandering alone: the bounds turn nearly every bot back before the rim.
  EXPECT_GE(BotsManager::Instance->BotsLeft(), scenes::kClassicBotCount - 3);
  EXPECT_EQ(GameManager::Instance->State(), State::Game);
  // And they do wander: most of them are well away from where they appeared.
  int moved = 0;
  for (GameObject* bot : FindGameObjectsWithTag("Bot")) {
    const Vector3 local = bot->transform().localPosition();
    bool nearASpawnPoint = false;
    for (const auto& point : BotsManager::Instance->botsSpawnPos) {
      if (Vector3::Distance(point->localPosition(), Vector3{local.x, 0, local.z}) < 1.0f)
        nearASpawnPoint = true;
    }
    if (!nearASpawnPoint) ++moved;
  }
  EXPECT_GE(moved, scenes::kClassicBotCount / 2);
}

// The player walks off the island: out, lose panel, coins, reload.
TEST(ClassicArenaTest, WalkingOffTheEdgeLosesTheRoundAndTheNextOneStartsFresh) {
  Classic game;
  game.ToMenu();
  game.PressStart();
  game.harness.StepSeconds(4.2);
  game.harness.SetJoystick(0, -1);
  game.harness.StepSeconds(8);
  game.harness.ClearJoystick();
  EXPECT_EQ(GameManager::Instance->State(), State::Loose);
  EXPECT_EQ(FindWithTag("Player"), nullptr);
  EXPECT_EQ(ProfileManager::instance->cash, 50);
  // The loss counts a session, and its level-finish report counts another.
  EXPECT_EQ(game.harness.Store().GetInt("SessionsCount", 0), 2);

  auto* lose = FindObjectOfType<Loose>();
  ASSERT_TRUE(lose->panel->activeInHierarchy());
  game.harness.Click(*lose->continueBtn);
  game.harness.StepSeconds(1.5);
  EXPECT_EQ(GameManager::Instance->State(), State::Menu);
  ASSERT_NE(FindWithTag("Player"), nullptr);
  EXPECT_TRUE(FindGameObjectsWithTag("Bot").empty());
  EXPECT_EQ(ProfileManager::instance->cash, 50);
  EXPECT_FALSE(FindObjectOfType<Loose>()->panel->activeInHierarchy());
}

TEST(AutopilotTest, SteersFromTheMiddlesSideAndNeverPastTheSafeRing) {
  const Vector3 centre{0, 9, 0};
  struct Case {
    const char* name;
    Vector3 player;
    Vector3 bot;
    Vector3 expected;  // stick direction, x and z
  };
  const Case cases[] = {
      {"behind a bot east of the middle: walk into it", {2.1f, 9, 0}, {3, 9, 0}, {1, 0, 0}},
      {"on the far side: go round to the middle's side", {4, 9, 0}, {3, 9, 0}, {-1, 0, 0}},
      {"beyond the safe ring: back to the middle", {0, 9, 7.5f}, {0, 9, 8.5f}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    const Vector3 stick = tools::Autopilot::Steer(c.player, c.bot, centre);
    EXPECT_NEAR(stick.x, c.expected.x, 1e-3f) << c.name;
    EXPECT_NEAR(stick.z, c.expected.z, 1e-3f) << c.name;
    EXPECT_FLOAT_EQ(stick.y, 0) << c.name;
  }
}

// The autopilot plays several rounds; the stored progress adds up with the rounds it saw.
TEST(AutopilotTest, RoundsPayOutAndCountAsTheyShould) {
  Classic game(HarnessOptions{.seed = 3});
  auto& rounds =
      game.harness.Engine().AddSystem(std::make_unique<tools::RoundWatcher>(game.harness.Engine()));
  game.harness.Engine().AddSystem(std::make_unique<tools::Autopilot>(game.harness.Engine()));
  game.harness.StepSeconds(150);
  rounds.Finish();
  ASSERT_GE(rounds.rounds().size(), 2u);
  int wins = 0;
  int losses = 0;
  for (const tools::RoundResult& r : rounds.rounds()) (r.won ? wins : losses) += 1;
  // The last round may still wait for its lose panel, which pays a second after the fall.
  const int cash = game.harness.Store().GetInt("PLAYER_CASH", 0);
  EXPECT_TRUE(cash == 100 * wins + 50 * losses || cash == 100 * wins + 50 * (losses - 1)) << cash;
  EXPECT_EQ(game.harness.Store().GetInt("Rank", 0), wins);
  // Each finished round counts twice: once itself, once more by its level-finish report.
  EXPECT_EQ(game.harness.Store().GetInt("SessionsCount", 0), 2 * (wins + losses));
  EXPECT_EQ(rounds.rounds().back().coinsAfter <= cash, true);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
