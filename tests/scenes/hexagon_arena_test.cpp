// The sinking-floor arena as a player meets it: the scene holds what its round needs, START pressed
// through SDL's own queue counts down, spawns the bots and makes the floor live, a fall opens the
// death panel whose restart goes round the boot scene back to the arena; and the characters' feel:
// a kick shoves a bot a tile or two, a step off the floor ends in the water about a second later.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "arenas/hex.h"
#include "bots/ai_tip_toe.h"
#include "characters/bomb.h"
#include "characters/controls.h"
#include "characters/pad.h"
#include "characters/power_up.h"
#include "characters/power_up_manager.h"
#include "characters/power_ups.h"
#include "characters/projectile.h"
#include "core/events_manager.h"
#include "core/level_manager.h"
#include "core/profile_manager.h"
#include "core/spawn_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sdl_input.h"
#include "platform/ui/ui_system.h"
#include "scenes/arenas.h"
#include "scenes/characters.h"
#include "scenes/hex_characters.h"
#include "scenes/hex_floor.h"
#include "scenes/hex_hazards.h"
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

// The round's power-ups and hazards as the scene holds them: one pickup of each kind among the
// manager's templates, four of them floating just over the shown floor inside a spawn box that
// rides with it and that nothing collides with; the player armed with five muzzles, the first
// facing its way; six launch pads towards the shown floor's edge.
TEST_F(HexagonArena, ThePickupsFloatOverTheShownFloorThePlayerIsArmedAndPadsStandNearTheEdge) {
  ASSERT_TRUE(PowerUpManager::instance);
  const PowerUpManager& manager = *PowerUpManager::instance;
  std::vector<int> kinds;
  for (const Prefab& prefab : manager.powerUpPrefabs) {
    GameObject& made = Instantiate(prefab, Vector3{0, -50, 0}, Quaternion::identity());
    ASSERT_NE(made.GetComponent<PowerUp>(), nullptr) << prefab.name;
    const Collider* trigger = made.GetComponent<Collider>();
    ASSERT_NE(trigger, nullptr) << prefab.name;
    EXPECT_TRUE(trigger->isTrigger()) << prefab.name;
    kinds.push_back(static_cast<int>(made.GetComponent<PowerUp>()->powerup));
    Destroy(made);
  }
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3}));

  ASSERT_TRUE(manager.spawnArea);
  const BoxCollider& area = *manager.spawnArea;
  EXPECT_TRUE(area.isTrigger());
  for (int layer : {scenes::kPlayerLayer, scenes::kBotLayer, scenes::kHexLayer, 0}) {
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(area.gameObject().layer(), layer)) << layer;
  }
  const float top = SpawnManager::instance->transform().position().y;
  const Bounds box = area.bounds();
  EXPECT_GT(box.min().y, top) << "over the tiles";
  EXPECT_LT(box.max().y, top + 0.6f) << "just over them";
  EXPECT_LT(box.max().x, 14.0f) << "inside the floor";
  EXPECT_LT(box.max().z, 14.0f) << "inside the floor";

  Seconds(0.2);
  std::vector<PowerUp*> pickups = FindObjectsOfType<PowerUp>();
  EXPECT_EQ(pickups.size(), 4u);
  for (const PowerUp* pickup : pickups) {
    const Vector3 at = pickup->transform().position();
    EXPECT_TRUE(box.Contains(at)) << at.x << " " << at.y << " " << at.z;
  }

  const GameObject& player = *FindWithTag("Player");
  const PowerUps* powers = player.GetComponent<PowerUps>();
  ASSERT_NE(powers, nullptr);
  EXPECT_GE(powers->powerupTime, 5.0f);
  EXPECT_LE(powers->powerupTime, 8.0f);
  EXPECT_LT(powers->shrinkScale.x, 1.0f);
  EXPECT_GT(powers->expandScale.x, 1.0f);
  EXPECT_GT(powers->speed, 0.0f);
  ASSERT_EQ(powers->muzzlePoints.size(), 5u);
  const Transform& front = *powers->muzzlePoints.front();
  EXPECT_GT(Vector3::Dot(front.forward(), player.transform().forward()), 0.99f);
  EXPECT_GT(Vector3::Dot(front.position() - player.transform().position(), player.transform().forward()), 0.5f);
  // The other four point four ways; shots leaving two muzzles at once pass through each other.
  Vector3 sum;
  for (std::size_t i = 1; i < powers->muzzlePoints.size(); ++i) sum += powers->muzzlePoints[i]->forward();
  EXPECT_LT(sum.magnitude(), 1e-3f);
  GameObject& shot = Instantiate(powers->bulletPrefab, Vector3{0, -50, 0}, Quaternion::identity());
  ASSERT_NE(shot.GetComponent<Projectile>(), nullptr);
  EXPECT_GT(shot.GetComponent<Projectile>()->speed, 0.0f);
  ASSERT_NE(shot.GetComponent<Collider>(), nullptr);
  EXPECT_TRUE(shot.GetComponent<Collider>()->isTrigger());
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(shot.layer(), shot.layer()));

  const auto pads = activeFloor().GetComponentsInChildren<Pad>();
  EXPECT_EQ(pads.size(), 6u);
  for (const Pad* pad : pads) {
    const Vector3 at = pad->transform().position();
    EXPECT_GT(Vector3(at.x, 0, at.z).magnitude(), 9.0f) << "towards the edge";
    EXPECT_NEAR(at.y, top, 1e-3f) << "on a tile top";
    EXPECT_GT(pad->jumpForce, 0.0f);
  }
}

// Bombs: none before the round starts; during it one every 6 to 10 s on a standing tile of the
// shown floor, each with its fuse, blast and sound set. Everyone is held in the air so that no
// fall ends the round, whatever the physics makes of the bots' first steps.
TEST_F(HexagonArena, DuringTheRoundBombsAreDroppedOnStandingTiles) {
  Seconds(8);
  EXPECT_TRUE(FindObjectsOfType<Bomb>().empty()) << "not before the round";
  ClickOn(*hud().startBtn);
  GameObject& player = *FindWithTag("Player");
  player.GetComponent<Rigidbody>()->SetIsKinematic(true);
  player.transform().SetPosition(player.transform().position() + Vector3{0, 3, 0});
  Seconds(scenes::kCountdownSeconds - 0.2);
  EXPECT_TRUE(FindObjectsOfType<Bomb>().empty()) << "not in the countdown";
  for (GameObject* bot : FindGameObjectsWithTag("Bot")) {
    bot->GetComponent<Rigidbody>()->SetIsKinematic(true);
    bot->transform().SetPosition(bot->transform().position() + Vector3{0, 3, 0});
  }

  // By instance id: a bomb that has gone off may leave its address to the next one.
  std::set<std::uint64_t> seen;
  // The game time of each drop, from the round's start (0.2 s from now).
  std::vector<double> droppedAt;
  const int frames = static_cast<int>((10 * 2 + 0.5f) * 60);
  for (int i = 0; i < frames; ++i) {
    Frame();
    for (const Bomb* bomb : FindObjectsOfType<Bomb>()) {
      if (!seen.insert(bomb->GetInstanceID()).second) continue;
      droppedAt.push_back((i + 1) / 60.0 - 0.2);
      EXPECT_GT(bomb->bombTime, 1.0f);
      EXPECT_GT(bomb->explosionRadius, 0.0f);
      EXPECT_GT(bomb->explosionStrength, 0.0f);
      EXPECT_TRUE(bomb->blastFX);
      EXPECT_TRUE(bomb->blastSfx);
      // Over a tile of the shown floor that stands.
      const Vector3 at = bomb->transform().position();
      const Hex* under = nullptr;
      for (const Hex* tile : activeFloor().GetComponentsInChildren<Hex>()) {
        const Vector3 t = tile->transform().position();
        if (Vector3(t.x - at.x, 0, t.z - at.z).magnitude() < 0.1f) under = tile;
      }
      ASSERT_NE(under, nullptr) << at.x << " " << at.z;
      EXPECT_NEAR(under->transform().parent()->localScale().y, under->baseScale.y, 1e-3f);
      EXPECT_GT(at.y, under->transform().position().y);
    }
  }
  ASSERT_GE(droppedAt.size(), 2u) << "two intervals of at most 10 s";
  for (std::size_t i = 0; i < droppedAt.size(); ++i) {
    const double gap = droppedAt[i] - (i == 0 ? 0.0 : droppedAt[i - 1]);
    EXPECT_GT(gap, 6 - 0.1) << "drop " << i;
    EXPECT_LT(gap, 10 + 0.1) << "drop " << i;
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
  // Both stand still and let go: only the kick moves the bot. The player's PowerUps re-imposes
  // the speed it saved at start on every frame without an effect, so its saved speed goes too.
  for (Controls* c : {&player, &bot}) {
    c->speed = 0;
    if (auto* powers = c->GetComponent<PowerUps>()) powers->_speed = 0;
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

// A shot from the front muzzle, taken by running into the front-shooting pickup, starts a bot
// three units ahead sliding about as fast as a kick would (a tile or two).
TEST(HexCharacterFeel, AShotShovesTheBotAheadAboutAsHardAsAKick) {
  SmallFloor floor(8, 4);
  Controls& player = floor.Spawn(scenes::HexPlayerTemplate(), {0, 8.05f, -1});
  Controls& bot = floor.Spawn(scenes::HexUnicolorBotTemplate(), {0, 8.05f, 2});
  floor.harness.StepSeconds(0.3);
  bot.speed = 0;
  bot.canMove = true;
  Instantiate(scenes::HexShootFrontPickupTemplate(), player.transform().position(), Quaternion::identity());
  Rigidbody& body = *bot.GetComponent<Rigidbody>();
  float push = 0;
  for (int i = 0; i < 60 && push < 0.5f; ++i) {
    floor.harness.Step();
    push = body.velocity().z;
  }
  floor.harness.Step();
  const Vector3 v = body.velocity();
  EXPECT_GT(v.z, 3.0f) << "a tile or two";
  EXPECT_LT(v.z, 8.0f) << "not off the floor";
  EXPECT_NEAR(v.x, 0, 0.5f);
}

// A bomb going off beside the player throws it clear of its tile, and no farther than the floor's
// half width.
TEST(HexCharacterFeel, ABombBesideThePlayerThrowsItClearOfItsTile) {
  SmallFloor floor(8, 6);
  Controls& player = floor.Spawn(scenes::HexPlayerTemplate(), {0, 8.05f, 0});
  floor.harness.StepSeconds(0.3);
  const Vector3 before = player.transform().position();
  GameObject& bomb = Instantiate(scenes::HexBombTemplate(), Vector3{0.7f, 8.05f, 0}, Quaternion::identity());
  const float fuse = bomb.GetComponent<Bomb>()->bombTime;
  floor.harness.StepSeconds(fuse + 1.5);
  const Vector3 moved = player.transform().position() - before;
  EXPECT_LT(moved.x, -2.0f) << "off the tile it stood on";
  EXPECT_GT(moved.x, -8.0f);
}

// Running over a launch pad throws the runner up and on, to land a few tiles farther on the floor.
TEST(HexCharacterFeel, ALaunchPadThrowsTheRunnerOntoTheFloorAFewTilesOn) {
  SmallFloor floor(8, 6);
  Instantiate(scenes::HexLaunchPadTemplate(), Vector3{0, 8, 0}, Quaternion::identity());
  Controls& player = floor.Spawn(scenes::HexPlayerTemplate(), {0, 8.05f, -7.0f});
  floor.harness.StepSeconds(0.3);
  player.canMove = true;
  float peak = 0;
  float landedAt = -1;
  bool launched = false;
  for (double t = 0; t < 3 && landedAt < 0; t += floor.harness.frameTime()) {
    floor.harness.Step();
    const Vector3 p = player.transform().position();
    peak = std::max(peak, p.y - 8);
    if (!player.onGround && p.z > -0.5f) launched = true;
    if (launched && player.onGround && p.z > 0.5f) landedAt = p.z;
  }
  EXPECT_GT(peak, 1.5f) << "thrown up, well over a hop";
  ASSERT_GT(landedAt, 0) << "landed on the floor";
  EXPECT_GT(landedAt, 4.0f) << "a few tiles on";
  EXPECT_LT(landedAt, 10.0f) << "still on this floor";
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
