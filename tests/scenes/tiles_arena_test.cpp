// The hidden-path arena: its bridge in the scene, the round from the menu to either result, the
// bots that cross and fall without deciding anything, and the autopilot that crosses by trying.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "arenas/tile.h"
#include "arenas/tile_bots.h"
#include "arenas/tile_step.h"
#include "arenas/tiles.h"
#include "characters/player_controller.h"
#include "core/game_manager.h"
#include "core/profile_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/testing/harness.h"
#include "platform/ui/button.h"
#include "scenes/arenas.h"
#include "scenes/tiles_arena.h"
#include "tools/autopilot.h"
#include "tools/round_watcher.h"
#include "ui/loose.h"
#include "ui/menu.h"
#include "ui/win.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;
using State = GameManager::GameState;

namespace {

struct Bridge {
  Harness harness;
  explicit Bridge(HarnessOptions options = {}) : harness(std::move(options)) {
    scenes::RegisterArena(harness.Engine(), scenes::Arena::Tiles);
    harness.LoadScene(scenes::kBootScene);
    harness.StepSeconds(scenes::kBootSeconds + 0.1);
    harness.StepSeconds(1);
  }
  void Start() {
    harness.Click(*FindObjectOfType<Menu>()->startButton);
    harness.StepSeconds(4.2);
    ASSERT_EQ(GameManager::Instance->State(), State::Game);
  }
  static Vector3 Centre(GridCell cell) {
    const Vector3 o = scenes::TilesGridOrigin();
    return {o.x + scenes::kTileOffset * static_cast<float>(cell.x), o.y,
            o.z + scenes::kTileOffset * static_cast<float>(cell.y)};
  }
  // Steers the player with the stick to `target`, as a thumb would, until it is there, the round
  // is over or the time is up.
  bool WalkTo(Vector3 target, double seconds = 6) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      GameObject* player = FindWithTag("Player");
      if (!player || GameManager::Instance->State() != State::Game) break;
      const Vector3 at = player->transform().position();
      const Vector3 to{target.x - at.x, 0, target.z - at.z};
      if (to.magnitude() < 0.12f) {
        harness.ClearJoystick();
        return true;
      }
      const Vector3 stick = to.normalized() * std::clamp(to.magnitude() / 0.6f, 0.3f, 1.0f);
      harness.SetJoystick(stick.x, stick.z);
      harness.Step();
    }
    harness.ClearJoystick();
    return false;
  }
};

// The tick on a tile's top shows on exactly the lit tiles, lying on the top face (not under it).
int ExpectTicksOnLitTilesOnly() {
  int lit = 0;
  const Tiles& tiles = *Tiles::instance;
  for (int r = 0; r < tiles.rows; ++r) {
    for (int c = 0; c < tiles.columns; ++c) {
      Tile* tile = Tiles::instance->TileAt({r, c});
      if (!tile->gameObject().activeSelf()) continue;
      const GameObject* mark = tile->GetComponent<TileStep>()->safeMark.get();
      if (!mark) {
        ADD_FAILURE() << "tile (" << r << ", " << c << ") has no tick";
        continue;
      }
      EXPECT_EQ(mark->activeSelf(), tile->isSafe) << "(" << r << ", " << c << ")";
      if (!tile->isSafe) continue;
      ++lit;
      for (const Transform* stroke : mark->transform().children()) {
        const float above = stroke->position().y - tile->transform().position().y;
        EXPECT_GT(above, 0.0f);
        EXPECT_LT(above, 0.05f);
      }
    }
  }
  return lit;
}

TEST(TilesArenaTest, TheBridgeLiesFlatBetweenTheStartAndTheFinish) {
  Bridge game;
  game.harness.StepSeconds(2);  // the path is complete well before anyone can start
  ASSERT_NE(Tiles::instance, nullptr);
  const Tiles& tiles = *Tiles::instance;
  EXPECT_EQ(tiles.rows, scenes::kTilesRows);
  EXPECT_EQ(tiles.columns, scenes::kTilesColumns);
  EXPECT_TRUE(tiles.pathComplete);
  for (int r = 0; r < tiles.rows; ++r) {
    for (int c = 0; c < tiles.columns; ++c) {
      const Vector3 at =
          tiles.tiles[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]->transform().position();
      const Vector3 centre = Bridge::Centre({r, c});
      EXPECT_NEAR(at.x, centre.x, 1e-3f);
      EXPECT_NEAR(at.z, centre.z, 1e-3f);
      // Resting or shaking, never more than a hair and a shake off the bridge's top.
      EXPECT_LE(std::abs(at.y - centre.y), 0.05f + 0.15f + 1e-3f);
    }
  }
  EXPECT_EQ(LayerMask::LayerToName(8), "Tile");
  GameObject* player = FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_NE(player->layer(), 8);
  // The player stands on the start platform; solid ground waits beyond the far row.
  struct Ground {
    const char* what;
    Vector3 from;
  };
  const float finishX = scenes::TilesFinishX();
  for (const Ground& g : {Ground{"start", player->transform().position()},
                          Ground{"finish", {finishX + 1, scenes::kTilesSpawn.y, scenes::kTilesSpawn.z}}}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(g.from, Vector3::down(), hit, 2, LayerMask::Everything(),
                                 QueryTriggerInteraction::Ignore))
        << g.what;
    EXPECT_NE(hit.collider->gameObject().layer(), 8) << g.what;
    EXPECT_NEAR(hit.point.y, scenes::TilesGridOrigin().y, 1e-3f) << g.what;
  }
  // And nothing but the sea under the gap between them.
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({finishX - 0.1f, scenes::kTilesSpawn.y, scenes::kTilesSpawn.z},
                                Vector3::down(), hit, 200, LayerMask::Everything(),
                                QueryTriggerInteraction::Ignore));
}

// The player walks the hidden path (the test knows it) tile by tile onto the finish.
TEST(TilesArenaTest, WalkingThePathLightsItAndReachingTheFinishWinsTheRound) {
  Bridge game;
  game.Start();
  const std::vector<GridCell> path = Tiles::instance->paths;
  EXPECT_EQ(ExpectTicksOnLitTilesOnly(), 0);
  ASSERT_TRUE(game.WalkTo(Bridge::Centre({-1, path.front().y})));
  for (const GridCell& cell : path) {
    ASSERT_TRUE(game.WalkTo(Bridge::Centre(cell))) << "(" << cell.x << ", " << cell.y << ")";
    EXPECT_TRUE(Tiles::instance->TileAt(cell)->isSafe);
  }
  EXPECT_EQ(ExpectTicksOnLitTilesOnly(), static_cast<int>(path.size()));
  game.WalkTo({scenes::TilesFinishX() + 3, 0, Bridge::Centre(path.back()).z});
  EXPECT_EQ(GameManager::Instance->State(), State::Win);
  for (const GridCell& cell : path) EXPECT_TRUE(Tiles::instance->TileAt(cell)->gameObject().activeSelf());
  game.harness.StepSeconds(2);
  EXPECT_EQ(ProfileManager::instance->cash, 100);
  EXPECT_EQ(game.harness.Store().GetInt("Rank", 0), 1);
  EXPECT_TRUE(FindObjectOfType<Win>()->panel->activeInHierarchy());
}

TEST(TilesArenaTest, AWrongTileGoesUnderThePlayerAndTheRoundIsLost) {
  Bridge game;
  game.Start();
  const int column = Tiles::instance->paths.front().y == 0 ? 1 : 0;
  Tile* wrong = Tiles::instance->TileAt({0, column});
  ASSERT_FALSE(wrong->isTileOnPath);
  ASSERT_TRUE(game.WalkTo(Bridge::Centre({-1, column})));
  game.WalkTo(Bridge::Centre({0, column}), 3);
  EXPECT_FALSE(wrong->gameObject().activeSelf());
  game.harness.StepSeconds(4);
  EXPECT_EQ(GameManager::Instance->State(), State::Loose);
  EXPECT_EQ(FindWithTag("Player"), nullptr);
  EXPECT_EQ(ProfileManager::instance->cash, 50);
  EXPECT_TRUE(FindObjectOfType<Loose>()->panel->activeInHierarchy());
}

// Bots come with the countdown and wander; one in the finish wins nothing, and all of them
// falling into the sea ends nothing either.
TEST(TilesArenaTest, BotsCrossTooButNeitherTheirFinishNorTheirFallDecidesTheRound) {
  Bridge game;
  game.Start();
  std::vector<GameObject*> bots = FindGameObjectsWithTag("Bot");
  ASSERT_EQ(bots.size(), static_cast<std::size_t>(scenes::kTilesBotCount));
  bots.front()->transform().SetPosition(
      {scenes::TilesFinishX() + 1.6f, scenes::kTilesSpawn.y, scenes::kTilesSpawn.z});
  game.harness.StepSeconds(0.5);
  EXPECT_EQ(GameManager::Instance->State(), State::Game);
  for (GameObject* bot : FindGameObjectsWithTag("Bot"))
    bot->transform().SetPosition(bot->transform().position() + Vector3{0, -90, 0});
  game.harness.StepSeconds(3);
  EXPECT_TRUE(FindGameObjectsWithTag("Bot").empty());
  EXPECT_EQ(GameManager::Instance->State(), State::Game);
  EXPECT_FALSE(FindObjectOfType<Win>()->panel->activeInHierarchy());
  EXPECT_EQ(game.harness.Store().GetInt("Rank", 0), 0);
}

TEST(TilesAutopilotTest, TheWayLeadsOverLitTilesAndNeverOntoOnesSeenToGoOrShake) {
  using Seen = tools::Autopilot::Seen;
  using Cell = std::pair<int, int>;
  // A bridge of 4 rows x 3 columns drawn row by row from row 0: . unknown, o lit, x gone, s shook.
  const auto bridge = [](std::initializer_list<const char*> rows) {
    tools::Autopilot::Bridge b;
    b.rows = static_cast<int>(rows.size());
    b.columns = 3;
    for (const char* row : rows) {
      for (int c = 0; c < 3; ++c) {
        const char k = row[c];
        b.seen.push_back(k == 'o'   ? Seen::Safe
                         : k == 'x' ? Seen::Gone
                         : k == 's' ? Seen::Shook
                                    : Seen::Unknown);
      }
    }
    return b;
  };
  struct Case {
    const char* name;
    tools::Autopilot::Bridge bridge;
    Cell from;
    std::vector<Cell> way;
    int choices;
  };
  const Case cases[] = {
      {"from the platform every tile of row 0 looks the same",
       bridge({"...", "...", "...", "..."}),
       {-1, 1},
       {{0, 1}},
       3},
      {"tiles seen to go or shake are never tried",
       bridge({"xs.", "...", "...", "..."}),
       {-1, 0},
       {{-1, 1}, {-1, 2}, {0, 2}},
       1},
      {"over lit tiles to the first unknown one, forward first",
       bridge({"o..", "o..", "...", "..."}),
       {-1, 0},
       {{0, 0}, {1, 0}, {2, 0}},
       2},
      {"towards a lit tile that the known tiles do not lead to",
       bridge({"o..", "o.o", "...", "..."}),
       {1, 0},
       {{1, 1}},
       1},
      {"never back to the platform once on the bridge",
       bridge({"o..", "...", "...", "..."}),
       {0, 0},
       {{1, 0}},
       2},
      {"a lit way to the far row goes on to the finish",
       bridge({".o.", ".oo", "xxo", "..o"}),
       {-1, 1},
       {{0, 1}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}},
       0},
  };
  for (const Case& c : cases) {
    int choices = -1;
    EXPECT_EQ(tools::Autopilot::Way(c.bridge, c.from.first, c.from.second, 0.5f, &choices), c.way) << c.name;
    EXPECT_EQ(choices, c.choices) << c.name;
  }
}

// The autopilot crosses by trying tiles: it wins some rounds and loses others, and the stored
// progress adds up with the rounds it saw.
TEST(TilesAutopilotTest, RoundsOfBothResultsPayOutAndCountAsTheyShould) {
  Bridge game(HarnessOptions{.seed = 3});
  auto& rounds =
      game.harness.Engine().AddSystem(std::make_unique<tools::RoundWatcher>(game.harness.Engine()));
  game.harness.Engine().AddSystem(std::make_unique<tools::Autopilot>(game.harness.Engine()));
  game.harness.StepSeconds(600);
  rounds.Finish();
  int wins = 0;
  int losses = 0;
  for (const tools::RoundResult& r : rounds.rounds()) (r.won ? wins : losses) += 1;
  EXPECT_GE(wins, 1);
  EXPECT_GE(losses, 1);
  // The last round may still wait for its lose panel, which pays a second after the fall.
  const int cash = game.harness.Store().GetInt("PLAYER_CASH", 0);
  EXPECT_TRUE(cash == 100 * wins + 50 * losses || cash == 100 * wins + 50 * (losses - 1)) << cash;
  EXPECT_EQ(game.harness.Store().GetInt("Rank", 0), wins);
  // Each finished round counts twice: once itself, once more by its level-finish report.
  EXPECT_EQ(game.harness.Store().GetInt("SessionsCount", 0), 2 * (wins + losses));
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
