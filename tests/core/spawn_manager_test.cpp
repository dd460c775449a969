// Spawning on the sinking-floor arenas: the player at the scene's start and the bots at the
// countdown, from the normal or the single-colour templates as stored; and the floor height drawn
// for the round.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "characters/name_ui.h"
#include "core/level_manager.h"
#include "core/spawn_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/store/memory_settings_store.h"
#include "platform/ui/text.h"
#include "support/hud_scene.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using hud_test::HudScene;

namespace {

// A character template whose copies carry the template's name.
Prefab Named(HudScene& scene, const char* name, const char* tag) {
  // The copies are built with canMove false, as the tests compare their positions exactly with the
  // spawn points.
  Prefab inner = scene.CharacterPrefab({.tag = tag, .canMove = false});
  // The inner template is captured by value, but the name only as a pointer, so callers must pass
  // a string that outlives the prefab, such as a literal.
  return {name, [inner, name](Engine& engine) -> GameObject& {
            GameObject& root = inner.build(engine);
            // Renamed after each build, which lets a test tell from a spawned object's name which
            // template it came from.
            root.SetName(name);
            return root;
          }};
}

struct UnicolorCase {
  const char* name;
  int stored;  // -1: never stored
  // Expected reading of the stored number: 1 alone turns the single colour on, while a missing
  // key, 0 and 2 leave the normal templates in use.
  bool unicolor;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the bytes of the struct.
void PrintTo(const UnicolorCase& c, std::ostream* os) {
  *os << c.name;
}

class Spawner : public ::testing::TestWithParam<UnicolorCase> {};

TEST_P(Spawner, PlayerAtTheStartBotsAtTheCountdownFromTheStoredTemplates) {
  const UnicolorCase& c = GetParam();
  auto store = std::make_shared<MemorySettingsStore>();
  // The -1 case skips the write, so the key is truly absent rather than holding a number that
  // means off.
  if (c.stored >= 0) store->SetInt("UnicolorValue", c.stored);
  store->SetString("PlayerName", "Kim");
  HudScene scene({}, {.store = store});
  Engine& engine = scene.Engine();
  auto& spawner = engine.CreateGameObject("SpawnManager").AddComponent<SpawnManager>();
  // Checked before the first frame: the stored choice is already read when the component has been
  // added.
  EXPECT_EQ(spawner.onUnicolor, c.unicolor);
  // The first point is the player's and the other three are the bots'. No two positions are alike,
  // so a character at the wrong point is noticed.
  std::vector<Vector3> at = {{0, 10, 0}, {-3, 10, 0}, {3, 10, 0}, {0, 10, 4}};
  for (const Vector3& p : at) {
    GameObject& point = engine.CreateGameObject("SpawnPoint");
    point.transform().SetPositionAndRotation(p, Quaternion::Euler(0, 90, 0));
    spawner.spawnPoints.push_back(point.transform());
  }
  // Index 0 holds the normal template and index 1 the single-colour one. Points and templates have
  // to be in place before the step below, which spawns the player.
  spawner.playerPrefab = {Named(scene, "Player", "Player"), Named(scene, "PlayerOneColour", "Player")};
  spawner.botPrefab = {Named(scene, "Bot", "Bot"), Named(scene, "BotOneColour", "Bot")};
  scene.harness.Step();

  const std::vector<GameObject*> players = FindGameObjectsWithTag("Player");
  ASSERT_EQ(players.size(), 1u);
  GameObject& player = *players[0];
  EXPECT_EQ(player.name(), c.unicolor ? "PlayerOneColour" : "Player");
  EXPECT_EQ(player.transform().position(), at[0]);
  EXPECT_EQ(spawner.spawnPoints[0]->parent(), &player.transform()) << "the first point rides along";
  EXPECT_EQ(player.GetComponentInChildren<Text>()->text, "Kim");
  EXPECT_TRUE(FindGameObjectsWithTag("Bot").empty()) << "no bots before the countdown";

  spawner.SpawnBots();
  const std::vector<GameObject*> bots = FindGameObjectsWithTag("Bot");
  ASSERT_EQ(bots.size(), 3u);
  for (std::size_t i = 0; i < bots.size(); ++i) {
    EXPECT_EQ(bots[i]->name(), c.unicolor ? "BotOneColour" : "Bot");
    // Bots come back in the order they were made, one per remaining point: bot 0 stands at point 1
    // and bot 2 at point 3.
    EXPECT_EQ(bots[i]->transform().position(), at[i + 1]);
    const std::string name = bots[i]->GetComponentInChildren<Text>()->text;
    // Which of the two names a bot gets is not fixed, so either one passes.
    EXPECT_TRUE(name == "Ann" || name == "Bo") << name;
  }

  // The button flips the meaning, not the number: a stored 2 counts as off and becomes 1, just as
  // 0 or a missing key does, while 1 becomes 0.
  spawner.UniColorButton();
  EXPECT_EQ(store->GetInt("UnicolorValue", -1), c.unicolor ? 0 : 1);
  // A second call adds three bots to those already there, 3 + 3 = 6, and the last one found is the
  // newest.
  spawner.SpawnBots();
  const std::vector<GameObject*> more = FindGameObjectsWithTag("Bot");
  ASSERT_EQ(more.size(), 6u);
  EXPECT_EQ(more.back()->name(), c.unicolor ? "Bot" : "BotOneColour")
      << "the switch holds for what comes next";
}

INSTANTIATE_TEST_SUITE_P(Stored, Spawner,
                         ::testing::Values(UnicolorCase{"NeverStored", -1, false},
                                           UnicolorCase{"StoredZero", 0, false},
                                           UnicolorCase{"StoredOne", 1, true},
                                           UnicolorCase{"StoredTwo", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpawnManagerTest, OneSpawnPointMakesNoBots) {
  HudScene scene;
  auto& spawner = scene.Engine().CreateGameObject("SpawnManager").AddComponent<SpawnManager>();
  spawner.spawnPoints.push_back(scene.Engine().CreateGameObject("SpawnPoint").transform());
  spawner.playerPrefab = {scene.CharacterPrefab({.tag = "Player"}), scene.CharacterPrefab({.tag = "Player"})};
  // Both bot templates are supplied, so the lack of bots can only come from the player having
  // taken the single point.
  spawner.botPrefab = {scene.CharacterPrefab({.tag = "Bot"}), scene.CharacterPrefab({.tag = "Bot"})};
  scene.harness.Step();
  spawner.SpawnBots();
  EXPECT_TRUE(FindGameObjectsWithTag("Bot").empty());
}

// Each seed draws one of three heights: the spawn points go there and that floor alone shows.
TEST(LevelManagerTest, MovesTheSpawnPointsToTheDrawnHeightAndShowsThatFloor) {
  const std::vector<Vector3> heights = {{0, 6, 0}, {0, 8, 0}, {0, 10, 0}};
  std::set<int> drawn;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    platform::testing::Harness harness({.seed = seed});
    Ref<GameObject> spawnPoints;
    std::vector<Ref<GameObject>> floors;
    harness.RegisterScene(1, [&](Engine& engine) {
      spawnPoints = engine.CreateGameObject("SpawnManager");
      for (int i = 0; i < 3; ++i) {
        GameObject& floor = engine.CreateGameObject("Floor");
        // All the floors begin hidden, so one that is active after loading was switched on by the
        // LevelManager.
        floor.SetActive(false);
        floors.push_back(floor);
      }
      auto& level = engine.CreateGameObject("LevelManager").AddComponent<LevelManager>();
      level.spawnManager = spawnPoints;
      level.spawnHeightPos = heights;
      level.tileHeights = floors;
    });
    // No step follows: the height is drawn, the points are moved and the floor is shown by the
    // time loading returns.
    harness.LoadScene(1);
    int shown = -1;
    for (int i = 0; i < 3; ++i) {
      if (floors[static_cast<std::size_t>(i)]->activeSelf()) {
        EXPECT_EQ(shown, -1) << "a second floor shows";
        shown = i;
      }
    }
    ASSERT_NE(shown, -1);
    // One index has to serve both lists: if floor 1 shows, the spawn points must be at height 8.
    EXPECT_EQ(spawnPoints->transform().position(), heights[static_cast<std::size_t>(shown)]);
    drawn.insert(shown);
  }
  // The seeds are fixed, so the outcome repeats from run to run. For independent even draws,
  // twelve would miss some height about 2% of the time, so a change in how numbers are drawn may
  // call for other seeds.
  EXPECT_EQ(drawn.size(), 3u) << "every height comes up over a dozen seeds";
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
