#include "scenes/hexagon_arena.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "characters/camera_follow.h"
#include "content/game_sounds.h"
#include "content/palette.h"
#include "content/tile_art.h"
#include "core/events_manager.h"
#include "core/fx_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/profile_manager.h"
#include "core/sound_manager.h"
#include "core/spawn_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/arenas.h"
#include "scenes/carousel_shop.h"
#include "scenes/characters.h"
#include "scenes/effects.h"
#include "scenes/hex_characters.h"
#include "scenes/hex_floor.h"
#include "scenes/hex_hazards.h"
#include "scenes/daily_rewards_panel.h"
#include "scenes/hexagon_hud.h"
#include "scenes/pause_panels.h"
#include "scenes/rate_prompt.h"
#include "scenes/scene_kit.h"
#include "scenes/scenery_props.h"
#include "scenes/skins.h"
#include "ui/ui_manager.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

// Characters start on a ring well in from the edge (the outermost tiles are 14 to 16.5 from the
// middle), twelve places 30 degrees apart; the player's is the one nearest the camera.
constexpr float kSpawnRing = 8.0f;
// Degrees the bots' spawns are turned off the middle: their walk-in passes 8 * sin 35 = 4.6 from it.
constexpr float kBotSwirl = 35.0f;
// Dropped from a hand's breadth so that nobody starts inside a tile.
constexpr float kSpawnLift = 0.1f;

// The splash variants in the theme order of the floor's Preset.
const TileTheme kSplashThemes[] = {TileTheme::Lava, TileTheme::Slime, TileTheme::Water, TileTheme::DarkWater,
                                   TileTheme::Ground};

// A short white puff with yellow stars where a kick lands.
Prefab KickHitPrefab() {
  return {"Kick Hit", [](Engine& engine) -> GameObject& {
            GameObject& root = engine.CreateGameObject("Kick Hit");
            root.transform().SetLocalEulerAngles({-90, 0, 0});
            AddParticles(root, {.color = palette::Yellow,
                                .lifetime = {0.35f, 0.55f},
                                .speed = {3.0f, 4.5f},
                                .size = {0.22f, 0.34f},
                                .gravity = 0.3f,
                                .radius = 0.2f,
                                .angle = 80,
                                .sizeEnd = 0.4f,
                                .bursts = {{0, 10}}});
            GameObject& poof = engine.CreateGameObject("Poof");
            poof.transform().SetParent(&root.transform(), false);
            AddParticles(poof, {.color = palette::Hex(0xFFFFFF, 0.9f),
                                .lifetime = {0.25f, 0.4f},
                                .speed = {1.0f, 1.8f},
                                .size = {0.3f, 0.45f},
                                .shape = ParticleShapeType::Sphere,
                                .radius = 0.25f,
                                .sizeEnd = 1.4f,
                                .bursts = {{0, 8}}});
            return root;
          }};
}

void BuildServices(Engine& engine) {
  GameObject& managers = engine.CreateGameObject("GameManager");
  managers.AddComponent<GameManager>();
  managers.AddComponent<ProfileManager>();
  engine.CreateGameObject("EventsManager").AddComponent<EventsManager>();

  const GameSounds& sounds = GameSounds::Of(engine);
  GameObject& bank = engine.CreateGameObject("SoundManager");
  auto& sound = bank.AddComponent<SoundManager>();
  sound.sfxSource = bank.AddComponent<AudioSource>();
  GameObject& music = engine.CreateGameObject("Music");
  music.transform().SetParent(&bank.transform(), false);
  auto& track = music.AddComponent<AudioSource>();
  track.volume = 0.6f;  // under the effects
  track.group = AudioGroup::Music;
  sound.bgmSource = track;
  sound.bgm = sounds.music.get();
  sound.waterSplash_SFX = sounds.splash.get();
  sound.countDown_SFX = sounds.countdown.get();
  sound.win_SFX = sounds.win.get();
  sound.kick_SFX = sounds.kick.get();
  sound.pickUp_SFX = sounds.pickup.get();
  sound.grow_SFX = sounds.grow.get();
  sound.shrink_SFX = sounds.shrink.get();
  sound.hit_SFX = sounds.hit.get();

  auto& fx = engine.CreateGameObject("FXManager").AddComponent<FXManager>();
  fx.kickHitFX = KickHitPrefab();
  fx.cashFX = MoneyParticlePrefab();
  fx.magicPoofFX = SpawnBotEffectPrefab();
  for (TileTheme theme : kSplashThemes) fx.splashFX.push_back(DeathEffectPrefab(ColorsFor(theme).liquid));
}

// The spawn points ride on one object that LevelManager lifts to the round's floor top.
GameObject& BuildSpawns(Engine& engine) {
  GameObject& holder = engine.CreateGameObject("SpawnManager");

  auto& spawner = holder.AddComponent<SpawnManager>();
  spawner.playerPrefab = {HexPlayerTemplate(), HexUnicolorPlayerTemplate()};
  spawner.botPrefab = {HexBotTemplate(), HexUnicolorBotTemplate()};
  AddMeshManager(engine);
  for (int i = 0; i <= kHexBotCount; ++i) {
    // Slot 0 at -Z, nearest the camera, facing the middle; the bots on round face inwards turned
    // aside, every one the same way, so that they swirl past the middle instead of meeting there
    // in one heap of kicks.
    const float yaw = 180.0f + 360.0f * static_cast<float>(i) / static_cast<float>(kHexBotCount + 1);
    const float radians = yaw * Mathf::Deg2Rad;
    const float facing = yaw + 180.0f + (i == 0 ? 0.0f : kBotSwirl);
    GameObject& point =
        engine.CreateGameObject(i == 0 ? std::string("Player spawn") : fmt::format("Bot spawn {}", i));
    point.transform().SetParent(&holder.transform(), false);
    point.transform().SetLocalPosition(Vector3{std::sin(radians), 0, std::cos(radians)} * kSpawnRing +
                                       Vector3{0, kSpawnLift, 0});
    point.transform().SetLocalEulerAngles({0, facing, 0});
    spawner.spawnPoints.emplace_back(point.transform());
  }
  return holder;
}

}  // namespace

void BuildHexagonArena(Engine& engine) {
  // The persistent services come along when the arena is loaded on its own (tests); a second copy
  // of each destroys itself.
  BuildPersistentServices(engine);
  NameCharacterLayers();
  NameHexFloorLayers();

  GameObject& sun = engine.CreateGameObject("Sun");
  sun.transform().SetEulerAngles({55, 30, 0});
  sun.AddComponent<Light>();

  // Behind and above the player, square on and looking down steeply: near enough that a bean reads
  // at phone size in a portrait window, high enough to see about twelve units across, the holes
  // two or three tiles ahead and most of the bots in front; an edge shows as the player nears it.
  GameObject& camera = engine.CreateGameObject("Main Camera");
  auto& follow = camera.AddComponent<CameraFollow>();
  follow.xOffset = 0;
  follow.yOffset = 9.0f;
  follow.zOffset = -7.5f;
  follow.minTargetHeight = kHexFloorTops[0] - 0.5f;
  // Looking a little over the player's head, so that more of the floor ahead is in view.
  camera.transform().SetEulerAngles({46, 0, 0});
  AddMainCamera(camera, 60).holdWidthBelowAspect = 0.9f;

  BuildServices(engine);

  // The three floor heights, each with its own "Center"; only the one LevelManager draws is shown.
  std::vector<Ref<MeshRenderer>> renderers;
  std::vector<Ref<GameObject>> floors;
  for (float top : kHexFloorTops) {
    HexFloor floor =
        BuildHexFloor(engine, {.name = fmt::format("Floor {}", static_cast<int>(top)), .top = top});
    renderers.insert(renderers.end(), floor.renderers.begin(), floor.renderers.end());
    floor.root->SetActive(false);
    floors.push_back(floor.root);
  }
  BuildHexWater(engine, {.tiles = std::move(renderers)});

  GameObject& spawns = BuildSpawns(engine);
  // Coins in two arcs beyond the far edge, just over the floor's horizon and clear of the bots
  // counter between them; they ride on the spawns' holder, which is lifted to the round's floor, so
  // they sit there whichever floor is drawn.
  for (float side : {-1.0f, 1.0f}) {
    SpinningCoins(engine, {.centre = {0, 0.3f, 0},
                           .radius = 21,
                           .fromDegrees = side * 13,
                           .toDegrees = side * 30,
                           .count = 3,
                           .scale = 2.4f,
                           .parent = &spawns.transform()});
  }
  auto& level = engine.CreateGameObject("LevelManager").AddComponent<LevelManager>();
  level.spawnManager = spawns;
  for (float top : kHexFloorTops) level.spawnHeightPos.push_back({0, top, 0});
  level.tileHeights = floors;
  // The camera rides on the spawns' holder, which LevelManager lifts to the round's floor, until it
  // finds the player to follow.
  camera.transform().SetParent(&spawns.transform(), false);
  camera.transform().SetLocalPosition(Vector3{0, 0, -kSpawnRing} +
                                      Vector3{follow.xOffset, follow.yOffset, follow.zOffset});

  BuildHexHazards(engine, spawns.transform(), floors);

  const HexagonHud hud = BuildHexagonHud(engine);
  BuildDailyRewards(engine);
  BuildCarouselShop(engine, &follow, hud.manager->startPanel.get());
  BuildRatePrompt(engine);
  // Quit to menu reloads scene 0 as the HUD's restart does, without its coins or interstitial.
  BuildPauseScreen(engine,
                   {.flow = PauseMenu::RoundFlow::SinkingFloor, .menuScene = UIManager::kRestartScene});
}

}  // namespace scenes
