#include "scenes/crown_arena.h"

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "arenas/crown.h"
#include "arenas/crown_manager.h"
#include "characters/camera_follow.h"
#include "content/character_art.h"
#include "content/names_list.h"
#include "content/prop_art.h"
#include "content/tile_art.h"
#include "core/game_manager.h"
#include "core/profile_manager.h"
#include "core/prototype_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/math/mathf.h"
#include "platform/render/animator.h"
#include "platform/render/animator_controller.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "scenery/turntable.h"
#include "scenes/arenas.h"
#include "scenes/crown_characters.h"
#include "scenes/crown_hud.h"
#include "scenes/effects.h"
#include "scenes/hex_floor.h"
#include "scenes/pause_panels.h"
#include "scenes/scene_kit.h"
#include "scenes/scenery_props.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

// Everybody starts on a ring half way out, facing the middle, the player nearest the camera.
constexpr float kSpawnRing = 6.0f;
// Dropped from a hand's breadth so that nobody starts inside a tile.
constexpr float kSpawnLift = 0.1f;
// The crown reads on a bean's head from the game camera at about the head's width.
constexpr float kCrownScale = 1.0f;
// The crown turns slowly on the head and gives off a puff of stars at the end of every turn.
constexpr float kCrownTurnSeconds = 2.5f;

// One looping turn; its end calls OnAnimationEnd on the crown.
std::shared_ptr<const AnimatorController> CrownAnimator() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    AnimatorControllerBuilder b("crown");
    b.State("Turn", kCrownTurnSeconds);
    b.Event("Turn", 1, "OnAnimationEnd");
    return b.Build();
  }();
  return controller;
}

// The crown: the object CatchCrown moves from head to head and turns to the held angle
// (-90, 0, 0), and under it the mesh, stood back upright against that angle and spinning.
GameObject& BuildCrown(Engine& engine, Vector3 position) {
  GameObject& crown = engine.CreateGameObject("Crown");
  crown.transform().SetPosition(position);
  crown.transform().SetEulerAngles({-90, 0, 0});
  crown.AddComponent<Crown>().magicFX = SpawnBotEffectPrefab();
  crown.AddComponent<Animator>().SetController(CrownAnimator());
  GameObject& mesh =
      Prop(engine, "Crown mesh", {.mesh = CrownMesh(engine), .materials = CrownMaterials(engine)});
  mesh.transform().SetParent(&crown.transform(), false);
  mesh.transform().SetLocalPosition(Vector3::zero());
  mesh.transform().SetLocalEulerAngles({90, 0, 0});
  mesh.transform().SetLocalScale(Vector3::one() * kCrownScale);
  mesh.AddComponent<Turntable>().degreesPerSecond = 360.0f / kCrownTurnSeconds;
  return crown;
}

// Distinct names for the bots, drawn from the names list with the scene's random generator.
std::vector<std::string> BotNames(Engine& engine, int count) {
  std::vector<std::string> pool;
  for (const std::string& name : NamesList(engine.log())) {
    if (!name.empty()) pool.push_back(name);
  }
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    if (pool.empty()) {
      names.push_back(fmt::format("Bot {}", i + 1));
      continue;
    }
    const auto pick = static_cast<std::size_t>(engine.random().Range(0, static_cast<int>(pool.size())));
    names.push_back(pool[pick]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return names;
}

}  // namespace

void BuildCrownArena(Engine& engine) {
  // The persistent services come along when the arena is loaded on its own (tests); a second copy
  // of each destroys itself.
  BuildPersistentServices(engine);
  NameCrownLayers();

  GameObject& sun = engine.CreateGameObject("Sun");
  sun.transform().SetEulerAngles({55, 30, 0});
  sun.AddComponent<Light>();

  // The coins and rank points the result panels credit.
  GameObject& managers = engine.CreateGameObject("GameManager");
  managers.AddComponent<GameManager>();
  managers.AddComponent<ProfileManager>();

  BuildHexFloor(engine, {.name = "Crown Floor",
                         .top = kCrownFloorTop,
                         .rings = kCrownFloorRings,
                         .center = kCrownFloorCentre,
                         .materials = TileMaterials(engine, TileTheme::Ground)});

  const Vector3 middle = kCrownFloorCentre + Vector3{0, kCrownFloorTop, 0};
  // Beyond the far edge: coins in an arc between two turning stars.
  SpinningCoins(engine, {.centre = middle + Vector3{0, 2.5f, 0}, .radius = 16, .fromDegrees = -22, .toDegrees = 22});
  FloatingStar(engine, {.at = middle + Vector3{-10.5f, 2.5f, 12}, .yaw = -35, .scale = 2});
  FloatingStar(engine, {.at = middle + Vector3{10.5f, 2.5f, 12}, .yaw = 35, .scale = 2});
  GameObject& crown = BuildCrown(engine, middle + Vector3{0, 1.5f, 0});
  engine.CreateGameObject("CrownManager").AddComponent<CrownManager>();

  const float standHeight = kCrownFloorTop + kCrownBodyHeight / 2 + kSpawnLift;
  const auto spawn = [&](int i) {
    // Slot 0 at -Z, nearest the camera; the others round the ring, all facing the middle.
    const float yaw = 180.0f + 360.0f * static_cast<float>(i) / static_cast<float>(kCrownBotCount + 1);
    const float radians = yaw * Mathf::Deg2Rad;
    return CrownCharacterDef{.name = {},
                             .look = nullptr,
                             .position = Vector3{kCrownFloorCentre.x, standHeight, kCrownFloorCentre.z} +
                                         Vector3{std::sin(radians), 0, std::cos(radians)} * kSpawnRing,
                             .yaw = yaw + 180.0f,
                             .crown = &crown};
  };
  CrownCharacterDef playerDef = spawn(0);
  playerDef.name = Prefs::HasKey("PlayerName") ? Prefs::GetString("PlayerName") : std::string("Player");
  playerDef.look = &CharacterLooks().front();
  GameObject& player = CreateCrownPlayer(engine, playerDef);

  const std::vector<CharacterLook>& looks = CharacterLooks();
  const std::vector<std::string> names = BotNames(engine, kCrownBotCount);
  for (int i = 1; i <= kCrownBotCount; ++i) {
    CrownCharacterDef def = spawn(i);
    def.name = names[static_cast<std::size_t>(i - 1)];
    // Every look but the player's, in turn.
    def.look = &looks[1 + static_cast<std::size_t>(i - 1) % (looks.size() - 1)];
    CreateCrownBot(engine, def);
  }

  // Behind and above the player, looking down steeply enough to see the holder most of the time.
  GameObject& camera = engine.CreateGameObject("Main Camera");
  auto& follow = camera.AddComponent<CameraFollow>();
  follow.xOffset = 0;
  follow.yOffset = 10.0f;
  follow.zOffset = -8.5f;
  // Once the player has fallen well below the floor the camera stays where it was.
  follow.minTargetHeight = kCrownFloorTop - 3;
  follow.SetTarget(player.transform());
  camera.transform().SetEulerAngles({48, 0, 0});
  camera.transform().SetPosition(player.transform().position() +
                                 Vector3{follow.xOffset, follow.yOffset, follow.zOffset});
  AddMainCamera(camera, 60).holdWidthBelowAspect = 0.9f;

  const CrownHud hud = BuildCrownHud(engine);

  GameObject& round = engine.CreateGameObject("PrototypeManager");
  auto& manager = round.AddComponent<PrototypeManager>();
  manager.winPanel = *hud.winPanel;
  manager.losePanel = *hud.losePanel;
  // Quit reloads the boot scene, as the result's restart does, without its coins.
  BuildPauseScreen(
      engine, {.flow = PauseMenu::RoundFlow::CrownChase, .menuScene = kBootScene, .quitLabel = "RESTART"});
}

}  // namespace scenes
