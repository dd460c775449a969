#include "scenes/hexagon_arena.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "arenas/hex.h"
#include "arenas/hex_manager.h"
#include "arenas/hexa_manager.h"
#include "arenas/preset.h"
#include "characters/camera_follow.h"
#include "content/game_sounds.h"
#include "content/palette.h"
#include "content/prop_art.h"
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
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/arenas.h"
#include "scenes/characters.h"
#include "scenes/effects.h"
#include "scenes/hex_characters.h"
#include "scenes/hexagon_hud.h"
#include "scenes/scene_kit.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

// Tiles are drawn a little smaller than the grid they sit on, so a thin gap outlines each one.
constexpr float kTileDrawnRadius = 0.95f * kHexTileRadius;
// Scale units a second: a touched tile flattens in about 0.8 s after its one-second wait.
constexpr float kTileSinkSpeed = 1.2f;
// The theme the floor is built in; the round's theme comes from Preset and the rank ladder.
constexpr TileTheme kBuiltTheme = TileTheme::Water;

// Characters start on a ring well in from the edge (the outermost tiles are 7.5 to 8.7 from the
// middle), twelve places 30 degrees apart; the player's is the one nearest the camera.
constexpr float kSpawnRing = 5.5f;
// Dropped from a hand's breadth so that nobody starts inside a tile.
constexpr float kSpawnLift = 0.1f;

// The theme order of Preset's colour arrays, and its four water materials.
const TileTheme kColorThemes[] = {TileTheme::Lava, TileTheme::Slime, TileTheme::Water, TileTheme::DarkWater,
                                  TileTheme::Ground};
const TileTheme kWaterThemes[] = {TileTheme::Lava, TileTheme::Slime, TileTheme::Water, TileTheme::Ground};

void NameHexLayers() {
  Layers::SetName(kHexLayer, "Hex");
  Layers::SetName(kGroundLayer, "Ground");
}

// Axial hexagon coordinates to a tile centre: flat-topped hexagons (a corner on +X), columns
// 1.5 radii apart.
Vector3 TileCentre(int q, int r) {
  const float x = 1.5f * kHexTileRadius * static_cast<float>(q);
  const float z = std::sqrt(3.0f) * kHexTileRadius * (static_cast<float>(r) + 0.5f * static_cast<float>(q));
  return {x, 0, z};
}

// One floor variant: a pillar per tile from y 0 (under the water) up to `top`. The root's scale is
// what Hex animates; its child carries Hex, the renderer and the hull characters stand on.
GameObject& BuildFloor(Engine& engine, float top, std::vector<Ref<MeshRenderer>>& renderers) {
  GameObject& floor = engine.CreateGameObject(fmt::format("Floor {}", static_cast<int>(top)));
  const auto mesh = HexTileMesh(engine, kTileDrawnRadius, top);
  const auto materials = TileMaterials(engine, kBuiltTheme);
  auto hull = std::make_shared<const std::vector<Vector3>>(HexPrismHullPoints(kTileDrawnRadius, top));
  const Color warning = ColorsFor(kBuiltTheme).warning;
  for (int q = -kHexRings; q <= kHexRings; ++q) {
    for (int r = std::max(-kHexRings, -q - kHexRings); r <= std::min(kHexRings, -q + kHexRings); ++r) {
      GameObject& pillar = engine.CreateGameObject("Hex Tile");
      pillar.transform().SetParent(&floor.transform(), false);
      pillar.transform().SetLocalPosition(TileCentre(q, r));
      GameObject& tile = engine.CreateGameObject("Hex");
      tile.SetTag("Hex");
      tile.SetLayer(kHexLayer);
      tile.transform().SetParent(&pillar.transform(), false);
      tile.transform().SetLocalPosition({0, top, 0});
      tile.AddComponent<MeshFilter>().SetSharedMesh(mesh);
      auto& renderer = tile.AddComponent<MeshRenderer>();
      renderer.SetSharedMaterials(materials);
      renderers.emplace_back(renderer);
      tile.AddComponent<MeshCollider>().SetPoints(hull);
      auto& hex = tile.AddComponent<Hex>();
      hex.speed = kTileSinkSpeed;
      hex.color = warning;
    }
  }
  floor.SetActive(false);
  return floor;
}

// The colour pairs and waters of the five themes, and the HexManager that applies them.
void BuildThemes(Engine& engine, MeshRenderer& water, std::vector<Ref<MeshRenderer>> renderers) {
  GameObject& object = engine.CreateGameObject("Preset");
  auto& preset = object.AddComponent<Preset>();
  for (TileTheme theme : kColorThemes) {
    preset.hexBaseColors.push_back(ColorsFor(theme).top);
    preset.hexOutlineColors.push_back(ColorsFor(theme).outline);
  }
  for (TileTheme theme : kWaterThemes) preset.waterMats.push_back(WaterMaterial(engine, ColorsFor(theme).liquid));
  preset.waterPlane = water;
  auto& manager = object.AddComponent<HexManager>();
  manager.hexMeshes = std::move(renderers);
  manager.preset = preset;
}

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

// The splash of a character falling into the theme's liquid, with white drops.
Prefab SplashPrefab(TileTheme theme) {
  const Color liquid = ColorsFor(theme).liquid;
  return {fmt::format("Splash {}", static_cast<int>(theme)), [liquid](Engine& engine) -> GameObject& {
            GameObject& root = engine.CreateGameObject("Splash");
            root.transform().SetLocalEulerAngles({-90, 0, 0});
            AddParticles(root, {.color = liquid,
                                .lifetime = {0.8f, 1.2f},
                                .speed = {5.0f, 7.5f},
                                .size = {0.35f, 0.55f},
                                .gravity = 1.3f,
                                .radius = 0.4f,
                                .angle = 22,
                                .sizeEnd = 0.5f,
                                .alphaEnd = 0.2f,
                                .bursts = {{0, 20}}});
            GameObject& drops = engine.CreateGameObject("Drops");
            drops.transform().SetParent(&root.transform(), false);
            AddParticles(drops, {.lifetime = {0.6f, 1.0f},
                                 .speed = {3.5f, 6.0f},
                                 .size = {0.15f, 0.25f},
                                 .gravity = 1.5f,
                                 .radius = 0.4f,
                                 .angle = 45,
                                 .alphaEnd = 0.3f,
                                 .bursts = {{0, 14}, {0.08f, 6}}});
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
  for (TileTheme theme : kColorThemes) fx.splashFX.push_back(SplashPrefab(theme));

  engine.CreateGameObject("HexaManager").AddComponent<HexaManager>().hexDissapearSfx = sounds.tileVanish.get();
}

// The spawn points ride on one object that LevelManager lifts to the round's floor top, with the
// floor's middle ("Center") among them.
GameObject& BuildSpawns(Engine& engine) {
  GameObject& holder = engine.CreateGameObject("SpawnManager");
  GameObject& center = engine.CreateGameObject("Center");
  center.SetTag("Center");
  center.transform().SetParent(&holder.transform(), false);

  auto& spawner = holder.AddComponent<SpawnManager>();
  spawner.playerPrefab = {HexPlayerTemplate(), HexUnicolorPlayerTemplate()};
  spawner.botPrefab = {HexBotTemplate(), HexUnicolorBotTemplate()};
  for (int i = 0; i <= kHexBotCount; ++i) {
    // Slot 0 at -Z, nearest the camera; the others on round, every one facing the middle.
    const float yaw = 180.0f + 360.0f * static_cast<float>(i) / static_cast<float>(kHexBotCount + 1);
    const float radians = yaw * Mathf::Deg2Rad;
    GameObject& point = engine.CreateGameObject(i == 0 ? std::string("Player spawn") : fmt::format("Bot spawn {}", i));
    point.transform().SetParent(&holder.transform(), false);
    point.transform().SetLocalPosition(Vector3{std::sin(radians), 0, std::cos(radians)} * kSpawnRing +
                                       Vector3{0, kSpawnLift, 0});
    point.transform().SetLocalEulerAngles({0, yaw + 180.0f, 0});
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
  NameHexLayers();

  GameObject& sun = engine.CreateGameObject("Sun");
  sun.transform().SetEulerAngles({55, 30, 0});
  sun.AddComponent<Light>();

  // Behind and above the player, square on and looking down steeply, so that the floor's edges
  // left and right stay in view in a portrait window and most of the bots ahead.
  GameObject& camera = engine.CreateGameObject("Main Camera");
  auto& follow = camera.AddComponent<CameraFollow>();
  follow.xOffset = 0;
  follow.yOffset = 13.0f;
  follow.zOffset = -10.0f;
  camera.transform().SetEulerAngles({52, 0, 0});
  AddMainCamera(camera, 62).holdWidthBelowAspect = 0.9f;

  BuildServices(engine);

  GameObject& water = Prop(engine, "Water",
                           {.mesh = WaterPlaneMesh(engine, 160.0f, 40),
                            .materials = {WaterMaterial(engine, ColorsFor(kBuiltTheme).liquid)},
                            .position = {0, kHexWaterLevel, 0}});

  std::vector<Ref<MeshRenderer>> renderers;
  std::vector<Ref<GameObject>> floors;
  for (float top : kHexFloorTops) floors.emplace_back(BuildFloor(engine, top, renderers));
  BuildThemes(engine, *water.GetComponent<MeshRenderer>(), std::move(renderers));

  GameObject& spawns = BuildSpawns(engine);
  auto& level = engine.CreateGameObject("LevelManager").AddComponent<LevelManager>();
  level.spawnManager = spawns;
  for (float top : kHexFloorTops) level.spawnHeightPos.push_back({0, top, 0});
  level.tileHeights = floors;
  // The camera rides on the spawns' holder, which LevelManager lifts to the round's floor, until it
  // finds the player to follow.
  camera.transform().SetParent(&spawns.transform(), false);
  camera.transform().SetLocalPosition(Vector3{0, 0, -kSpawnRing} + Vector3{follow.xOffset, follow.yOffset, follow.zOffset});

  BuildHexagonHud(engine);
}

}  // namespace scenes
