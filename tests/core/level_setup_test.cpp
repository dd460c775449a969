// Putting a level together: the scene loader and the player's character.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "characters/player_controller.h"
#include "core/characters_manager.h"
#include "core/preloader.h"
#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"
#include "ui/skin.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using Ranks = Constants::Ranks;

namespace {

// Checks how a level is put together: a Preloader that changes scene once its delay has passed,
// and a CharactersManager that turns stored points into a rank and spawns the player from a
// template chosen by skin name. Level fills the harness's store before loading the scene, so the
// stored values are there when the manager starts, and then takes one step so that the player
// exists. Skin changes go through SetupSkin, and the resulting player is checked after a further
// step.
TEST(Preloader, LoadsItsSceneAfterItsDelayAndNotBefore) {
  Harness harness;
  harness.RegisterScene(0, [](Engine& engine) {
    auto& loader = engine.CreateGameObject("Preloader").AddComponent<Preloader>();
    loader.sceneToLoad = 2;
    loader.delay = 1.5f;
  });
  // Lies between the start scene and the target, so a loader that simply went on to the next index
  // would be caught.
  harness.RegisterScene(1, [](Engine& engine) { engine.CreateGameObject("wrong scene"); });
  harness.RegisterScene(2, [](Engine& engine) { engine.CreateGameObject("game"); });
  harness.LoadScene(0);
  // 1.45 seconds stops just short of the 1.5 second delay; the further 0.1 brings the total to
  // 1.55, just past it.
  harness.StepSeconds(1.45);
  EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
  harness.StepSeconds(0.1);
  EXPECT_EQ(SceneManager::activeSceneIndex(), 2);
  EXPECT_NE(harness.Engine().Find("game"), nullptr);
}

// The scene of the kick-them-off rounds, reduced to the player's spawner.
struct Level {
  Harness harness;
  // An absent argument leaves its key unset, which is a different case from storing a zero or an
  // empty name.
  explicit Level(std::optional<int> storedRank = {}, std::optional<std::string> storedSkin = {}) {
    if (storedRank) harness.Store().SetInt("Rank", *storedRank);
    if (storedSkin) harness.Store().SetString("currentSkinName", *storedSkin);
    harness.RegisterScene(1, [](Engine& engine) {
      auto& characters = engine.CreateGameObject("CharactersManager").AddComponent<CharactersManager>();
      // The template names carry over to the spawned objects, so a test can read from the player's
      // name which template was used.
      characters.playerPrefab = {Player("stickman player"), Player("hero player")};
    });
    harness.LoadScene(1);
    harness.Step();
  }
  static Prefab Player(std::string name) {
    return {name, [name](Engine& engine) -> GameObject& {
              GameObject& player = engine.CreateGameObject(name);
              player.SetTag("Player");
              // The template has a position of its own, while the spawn test expects kPlayerSpawn;
              // the manager has to place the player itself.
              player.transform().SetPosition({1, 2, 3});
              player.AddComponent<PlayerController>();
              return player;
            }};
  }
  // Reads the static instance on each call, so after a reload it reaches the new scene's manager.
  CharactersManager& characters() { return *CharactersManager::Instance; }
  std::vector<GameObject*> Players() { return harness.Engine().FindGameObjectsWithTag("Player"); }
};

TEST(CharactersManager, SevenPointsMakeATierAndTheTierStopsAtDiamond) {
  struct Case {
    int points;
    Ranks tier;
  };
  // The values sit on both sides of the tier borders. With seven points to a tier, 6 / 7 gives 0
  // for Bronze, 27 / 7 gives 3 for Platinum and 28 / 7 gives 4 for Diamond; 35 / 7 would give 5,
  // so from there on the tier has to be capped.
  const Case cases[] = {{0, Ranks::Bronze},   {6, Ranks::Bronze},   {7, Ranks::Silver},
                        {13, Ranks::Silver},  {14, Ranks::Gold},    {27, Ranks::Platinum},
                        {28, Ranks::Diamond}, {35, Ranks::Diamond}, {100000, Ranks::Diamond}};
  for (const Case& c : cases) {
    Level level(c.points);
    EXPECT_EQ(level.characters().rank, c.tier) << c.points << " points";
  }
  Level fresh;
  EXPECT_EQ(fresh.characters().rank, Ranks::Bronze) << "nothing stored";
}

TEST(CharactersManager, SpawnsThePlayerInTheStoredSkinWithTheMatchingTemplate) {
  struct Case {
    std::optional<std::string> stored;
    std::string skin;
    std::string player;
  };
  // With nothing stored the skin is stickman_white. A name with "stickman" anywhere in it takes
  // the stickman template, as ninja_stickman shows, but the match is case-sensitive: Stickman_gold
  // gets the hero.
  const Case cases[] = {
      {std::nullopt, "stickman_white", "stickman player"},
      {"stickman_red", "stickman_red", "stickman player"},
      {"ninja_stickman", "ninja_stickman", "stickman player"},
      {"bandit", "bandit", "hero player"},
      {"Stickman_gold", "Stickman_gold", "hero player"},
      {"", "", "hero player"},  // an empty name is still a stored one
  };
  for (const Case& c : cases) {
    Level level({}, c.stored);
    EXPECT_EQ(level.characters().currentSkinName, c.skin);
    const std::vector<GameObject*> players = level.Players();
    ASSERT_EQ(players.size(), 1u) << c.skin;
    EXPECT_EQ(players[0]->name(), c.player) << c.skin;
    EXPECT_EQ(players[0]->transform().position(), CharactersManager::kPlayerSpawn);
    EXPECT_EQ(players[0]->GetComponent<PlayerController>()->skinName, c.skin);
  }
}

TEST(CharactersManager, ANewSkinIsStoredAndRespawnsThePlayer) {
  Level level;
  // By instance id: the new player may be built where the old one stood.
  const std::uint64_t before = level.Players().at(0)->GetInstanceID();
  level.characters().SetupSkin(Skin{.meshName = "bandit"});
  // Checked before any step, because the store must hold the new name as soon as SetupSkin
  // returns; the player is checked only after the step.
  EXPECT_EQ(level.harness.Store().GetString("currentSkinName"), "bandit");
  level.harness.Step();
  std::vector<GameObject*> players = level.Players();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_NE(players[0]->GetInstanceID(), before);
  EXPECT_EQ(players[0]->name(), "hero player");
  EXPECT_EQ(players[0]->GetComponent<PlayerController>()->skinName, "bandit");

  // Two changes in one frame still leave one player, in the last skin.
  level.characters().SetupSkin(Skin{.meshName = "stickman_blue"});
  level.characters().SetupSkin(Skin{.meshName = "stickman_green"});
  level.harness.Step();
  players = level.Players();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0]->name(), "stickman player");
  EXPECT_EQ(players[0]->GetComponent<PlayerController>()->skinName, "stickman_green");

  // Without a player, the change just spawns one.
  Destroy(*players[0]);
  level.harness.Step();
  ASSERT_TRUE(level.Players().empty());
  level.characters().SetupSkin(Skin{.meshName = "bandit"});
  level.harness.Step();
  EXPECT_EQ(level.Players().size(), 1u);
}

TEST(CharactersManager, TheStoredSkinIsReadBackByTheNextLevel) {
  Level level;
  level.characters().SetupSkin(Skin{.meshName = "bandit"});
  // The harness and its store stay while the scene is built anew, so the new manager can know
  // "bandit" only from the store.
  level.harness.LoadScene(1);
  level.harness.Step();
  EXPECT_EQ(level.characters().currentSkinName, "bandit");
  EXPECT_EQ(level.Players().at(0)->name(), "hero player");
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
