// The sinking-floor arena as a player meets it: the scene holds what its round needs, START pressed
// through SDL's own queue counts down, spawns the bots and makes the floor live, a fall opens the
// death panel whose restart goes round the boot scene back to the arena; and the characters' feel:
// a kick shoves a bot a tile or two, a step off the floor ends in the water about a second later.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "arenas/hex.h"
#include "bots/ai_tip_toe.h"
#include "characters/controls.h"
#include "core/events_manager.h"
#include "core/level_manager.h"
#include "core/profile_manager.h"
#include "core/spawn_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sdl_input.h"
#include "platform/ui/ui_system.h"
#include "scenes/arenas.h"
#include "scenes/hex_characters.h"
#include "scenes/hex_floor.h"
#include "scenes/hexagon_arena.h"
#include "scenes/hexagon_hud.h"
#include "support/sdl_events.h"
#include "ui/count_down_text.h"
#include "ui/ui_manager.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

class HexagonArena : public testing_support::SdlDriven<> {
 public:
  void SetUp() override {
    StartSdl();
    if (IsSkipped()) return;
    harness = std::make_unique<Harness>();
    scenes::RegisterArena(harness->Engine(), scenes::Arena::Hexagon);
    harness->LoadScene(scenes::kBootScene);
    harness->StepSeconds(scenes::kBootSeconds + 0.2);
    ASSERT_EQ(harness->Engine().activeSceneIndex(), scenes::kArenaScene);
    AttachInput();
  }

  void Frame() {
    devices->PumpEvents();
    harness->Step();
  }
  void Seconds(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) Frame();
  }
  // A mouse click in the middle of the button, as the window sees it.
  void ClickOn(const Button& button) {
    UiSystem& ui = harness->Engine().GetOrAddSystem<UiSystem>();
    const Vector2 at = ui.ToTopDown(button.GetComponent<RectTransform>()->screenRect().center());
    for (const bool down : {true, false}) Push(testing_support::MouseButtonEvent(down, at));
    Frame();
  }
  UIManager& hud() { return *UIManager::instance; }
  GameObject& activeFloor() {
    auto* level = FindObjectOfType<LevelManager>();
    for (const auto& floor : level->tileHeights) {
      if (floor->activeSelf()) return *floor;
    }
    ADD_FAILURE() << "no floor is active";
    return *level->tileHeights.front();
  }
};

TEST_F(HexagonArena, TheSceneHoldsOnePlayerTwelveSpawnsACentreAndOneOfThreeFloors) {
  const auto players = FindGameObjectsWithTag("Player");
  ASSERT_EQ(players.size(), 1u);
  EXPECT_TRUE(FindGameObjectsWithTag("Bot").empty());
  ASSERT_NE(FindWithTag("Center"), nullptr);
  ASSERT_GE(SpawnManager::instance->spawnPoints.size(), 12u);

  auto* level = FindObjectOfType<LevelManager>();
  ASSERT_EQ(level->tileHeights.size(), 3u);
  const auto active = std::count_if(level->tileHeights.begin(), level->tileHeights.end(),
                                    [](const Ref<GameObject>& floor) { return floor->activeSelf(); });
  EXPECT_EQ(active, 1);
  // The floor shown is the one the spawns were lifted to: the player stands on it, mid-floor Center.
  const float top = SpawnManager::instance->transform().position().y;
  const float tops[] = {6, 8, 10};
  EXPECT_NE(std::find(std::begin(tops), std::end(tops), top), std::end(tops)) << top;
  Seconds(0.5);
  EXPECT_NEAR(players.front()->transform().position().y, top, 0.15f);
  EXPECT_NEAR(FindWithTag("Center")->transform().position().y, top, 1e-3f);
  const auto tiles = activeFloor().GetComponentsInChildren<Hex>();
  EXPECT_EQ(tiles.size(), static_cast<std::size_t>(3 * scenes::kHexRings * (scenes::kHexRings + 1) + 1));
  for (const Hex* tile : tiles) ASSERT_TRUE(tile->gameObject().CompareTag("Hex"));

  // The start panel is up with its buttons; everything of the round is hidden.
  EXPECT_TRUE(hud().startPanel->activeInHierarchy());
  EXPECT_TRUE(hud().startBtn->gameObject().activeInHierarchy());
  EXPECT_TRUE(hud().rank->activeInHierarchy());
  for (const Ref<GameObject>* hidden :
       {&hud().inGamePanel, &hud().joystickPanel, &hud().deathPanel, &hud().winPanel, &hud().adPanel}) {
    EXPECT_FALSE((*hidden)->activeInHierarchy()) << (*hidden)->name();
  }
  EXPECT_EQ(hud().placeText.size(), 2u);
}

TEST_F(HexagonArena, StartCountsDownSpawnsTheBotsAndThenTheFloorAndEverybodyGoLive) {
  ASSERT_TRUE(hud().startBtn);
  ClickOn(*hud().startBtn);
  const auto bots = FindGameObjectsWithTag("Bot");
  ASSERT_EQ(bots.size(), static_cast<std::size_t>(scenes::kHexBotCount));
  EXPECT_EQ(hud().botCountText->text, "11");
  EXPECT_TRUE(hud().inGamePanel->activeInHierarchy());
  EXPECT_FALSE(hud().startBtn->gameObject().activeInHierarchy());
  EXPECT_FALSE(hud().rank->activeInHierarchy());

  // The numbers, from the press: each shows a second, and "GO!" as the round starts.
  const Text& count = *FindObjectOfType<CountDownText>()->label;
  struct Moment {
    double at;
    const char* shows;  // null: hidden
  };
  const Moment moments[] = {{0.3, nullptr}, {0.8, "3"}, {1.8, "2"}, {2.8, "1"}, {3.7, "GO!"}, {4.6, nullptr}};
  std::vector<Vector3> startedAt;
  for (GameObject* bot : bots) startedAt.push_back(bot->transform().position());
  double now = 1.0 / 60;
  for (const Moment& m : moments) {
    Seconds(m.at - now);
    now = m.at;
    EXPECT_EQ(count.gameObject().activeInHierarchy(), m.shows != nullptr) << m.at;
    if (m.shows) {
      EXPECT_EQ(count.text, m.shows) << m.at;
    }
    if (m.at < scenes::kCountdownSeconds) {
      // Still waiting: nobody moves, the tiles ignore who stands on them.
      EXPECT_FALSE(FindWithTag("Player")->GetComponent<Controls>()->canMove) << m.at;
      EXPECT_FALSE(activeFloor().GetComponentInChildren<Hex>()->gameStarted) << m.at;
      EXPECT_FALSE(hud().joystickPanel->activeInHierarchy()) << m.at;
    }
  }
  EXPECT_TRUE(hud().joystickPanel->activeInHierarchy());
  EXPECT_FALSE(hud().startPanel->activeInHierarchy());
  for (const Hex* tile : activeFloor().GetComponentsInChildren<Hex>()) ASSERT_TRUE(tile->gameStarted);

  // A second of play: the bots have walked in and tiles under the characters are going.
  Seconds(1);
  // The tip-toe bots walk in; a simple brain may stand while the tile it heads for is its own.
  int tipToes = 0;
  for (std::size_t i = 0; i < bots.size(); ++i) {
    if (!bots[i]->GetComponent<AITipToe>()) continue;
    ++tipToes;
    const Vector3 d = bots[i]->transform().position() - startedAt[i];
    const float walked = Vector3{d.x, 0, d.z}.magnitude();
    EXPECT_GT(walked, 1.5f) << bots[i]->name();
  }
  EXPECT_GE(tipToes, scenes::kHexBotCount / 2);
  const auto tiles = activeFloor().GetComponentsInChildren<Hex>();
  EXPECT_GE(std::count_if(tiles.begin(), tiles.end(), [](const Hex* t) { return t->isDisappearing; }), 6);
}

TEST_F(HexagonArena, AFallOpensTheDeathPanelWhoseRestartComesBackToTheArenaWithTheCoins) {
  ClickOn(*hud().startBtn);
  Seconds(scenes::kCountdownSeconds + 0.5);
  GameObject& player = *FindWithTag("Player");
  // Carried off the floor's side, over open water.
  player.transform().SetPosition({20, player.transform().position().y, 0});
  Seconds(2);
  EXPECT_FALSE(player.activeSelf());
  ASSERT_TRUE(hud().deathPanel->activeInHierarchy());
  EXPECT_EQ(hud().placeText.front()->text, "11TH");
  const int coins = ProfileManager::instance->cash;

  ASSERT_TRUE(hud().restartBtn);
  ClickOn(*hud().restartBtn);
  Seconds(0.5 + scenes::kBootSeconds + 0.3);
  ASSERT_EQ(harness->Engine().activeSceneIndex(), scenes::kArenaScene);
  EXPECT_TRUE(UIManager::instance->startPanel->activeInHierarchy());
  EXPECT_EQ(ProfileManager::instance->cash, coins + UIManager::kDeathCash);
  EXPECT_EQ(FindGameObjectsWithTag("Player").size(), 1u);
}

// The single-colour switch on the start screen: stored at once, and the bots START spawns are all
// in the one plain look.
TEST_F(HexagonArena, TheSingleColourSwitchDressesTheNextBotsAlike) {
  Button* unicolor = nullptr;
  for (Button* button : FindObjectsOfType<Button>()) {
    if (button->gameObject().name() == "Single colour") unicolor = button;
  }
  ASSERT_NE(unicolor, nullptr);
  ClickOn(*unicolor);
  EXPECT_EQ(harness->Store().GetInt("UnicolorValue", 0), 1);
  ClickOn(*hud().startBtn);
  const auto bots = FindGameObjectsWithTag("Bot");
  ASSERT_FALSE(bots.empty());
  for (GameObject* bot : bots) {
    const auto& materials = bot->GetComponentInChildren<SkinnedMeshRenderer>()->sharedMaterials();
    ASSERT_FALSE(materials.empty());
    EXPECT_EQ(materials.front()->color(), Color::white()) << bot->name();
  }
}

// A character's feel, on a small floor of the arena's tiles that stay up (no round runs): the
// characters are let go by hand.
struct SmallFloor {
  Harness harness;
  SmallFloor(float top, int rings) {
    harness.RegisterScene(0, [top, rings](Engine& engine) {
      scenes::BuildPersistentServices(engine);
      scenes::NameHexFloorLayers();
      scenes::BuildHexFloor(engine, {.top = top, .rings = rings});
    });
    harness.LoadScene(0);
  }
  Controls& Spawn(const Prefab& prefab, Vector3 at) {
    GameObject& character = Instantiate(prefab, at, Quaternion::identity());
    return *character.GetComponent<Controls>();
  }
};

TEST(HexCharacterFeel, AKickShovesTheBotInFrontATileOrTwoAway) {
  SmallFloor floor(8, 4);
  Controls& player = floor.Spawn(scenes::HexPlayerTemplate(), {0, 8.05f, -1});
  Controls& bot = floor.Spawn(scenes::HexUnicolorBotTemplate(), {0, 8.05f, 0});
  floor.harness.StepSeconds(0.3);
  // Both stand still and let go: only the kick moves the bot.
  for (Controls* c : {&player, &bot}) {
    c->speed = 0;
    c->canMove = true;
  }
  const Vector3 before = bot.transform().position();
  floor.harness.StepSeconds(2.5);
  const Vector3 shove = bot.transform().position() - before;
  EXPECT_GT(shove.z, 1.8f) << "at least a tile away";
  EXPECT_LT(shove.z, 4.5f) << "not across half the floor";
  EXPECT_NEAR(shove.x, 0, 0.3f);
  EXPECT_GT(bot.transform().position().y, 7.5f) << "still on the floor";
}

TEST(HexCharacterFeel, SteppingOffTheFloorEndsInTheWaterAboutASecondLater) {
  constexpr int kRings = 4;
  const float lastCentre = scenes::HexCellCentre(0, kRings, scenes::kHexCellRadius).z;
  for (float top : scenes::kHexFloorTops) {
    SCOPED_TRACE(top);
    SmallFloor floor(top, kRings);
    // Three tiles behind the middle, running for the +Z edge: the hop of the first step is over
    // long before it.
    Controls& player = floor.Spawn(scenes::HexPlayerTemplate(), {0, top + 0.05f, -lastCentre * 0.75f});
    floor.harness.StepSeconds(0.3);
    player.canMove = true;
    double airborne = -1;
    double t = 0;
    while (player.gameObject().activeSelf() && t < 6) {
      floor.harness.Step();
      t += floor.harness.frameTime();
      if (airborne < 0 && !player.onGround && player.transform().position().z > lastCentre) airborne = t;
    }
    ASSERT_GE(airborne, 0);
    EXPECT_FALSE(player.gameObject().activeSelf());
    EXPECT_GT(t - airborne, 0.6) << "a hop first";
    EXPECT_LT(t - airborne, 1.3) << "in the water about a second after leaving";
  }
}

// Running straight at a hole: the hop off the edge clears one sunk tile, not two.
TEST(HexCharacterFeel, TheHopOffAnEdgeClearsOneSunkTileButNotTwo) {
  struct Case {
    int sunk;  // tiles down in a row ahead
    bool crosses;
  };
  for (const Case c : {Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.sunk);
    SmallFloor floor(8, 4);
    int holes = 0;
    for (Hex* tile : FindObjectsOfType<Hex>()) {
      Transform& pillar = *tile->transform().parent();
      const Vector3 at = pillar.position();
      for (int r = 1; r <= c.sunk; ++r) {
        const Vector3 cell = scenes::HexCellCentre(0, r, scenes::kHexCellRadius);
        if (std::abs(at.x - cell.x) < 0.1f && std::abs(at.z - cell.z) < 0.1f) {
          pillar.SetLocalScale({1, tile->scaleSize, 1});
          ++holes;
        }
      }
    }
    ASSERT_EQ(holes, c.sunk);
    // Three tiles back, so that the hop of the first step is over before the hole.
    const float start = scenes::HexCellCentre(0, -3, scenes::kHexCellRadius).z;
    Controls& player = floor.Spawn(scenes::HexPlayerTemplate(), {0, 8.05f, start});
    floor.harness.StepSeconds(0.3);
    player.canMove = true;
    // Long enough to reach the far side of the hole, not the floor's edge.
    const float beyond = scenes::HexCellCentre(0, c.sunk + 1, scenes::kHexCellRadius).z;
    floor.harness.StepSeconds((beyond - start + 0.3f) / player.speed);
    EXPECT_EQ(player.gameObject().activeSelf() && player.transform().position().y > 7.5f, c.crosses);
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
