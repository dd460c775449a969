#include "scenes/tiles_arena.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "arenas/finish_line.h"
#include "arenas/tile.h"
#include "arenas/tile_bots.h"
#include "arenas/tile_step.h"
#include "arenas/tiles.h"
#include "characters/camera_follow.h"
#include "content/character_art.h"
#include "content/cue_palette.h"
#include "content/game_sounds.h"
#include "content/materials.h"
#include "content/names_list.h"
#include "content/palette.h"
#include "content/prop_art.h"
#include "content/sprite_art.h"
#include "content/tile_art.h"
#include "core/characters_manager.h"
#include "core/game_manager.h"
#include "core/music.h"
#include "core/profile_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/arenas.h"
#include "scenes/characters.h"
#include "scenes/classic_panels.h"
#include "scenes/daily_rewards_panel.h"
#include "scenes/skins_shop.h"
#include "scenes/effects.h"
#include "scenes/pause_panels.h"
#include "scenes/rate_prompt.h"
#include "scenes/scene_kit.h"
#include "scenes/scenery_props.h"
#include "scenes/skins.h"
#include "ui/countdown_label.h"
#include "ui/menu.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

// Feet of a character standing at the spawn point; every top of the arena is at this height.
constexpr float kTop = kTilesSpawn.y - 0.55f;
constexpr float kTileHeight = 0.45f;
constexpr float kPlatformDepth = 1.2f;
// The start platform reaches this far behind the spawn and this far ahead of it, where the gap
// to row 0 is the same as between two tiles.
constexpr float kStartBehind = 3.5f;
constexpr float kStartAhead = 1.6f;
constexpr float kFinishLength = 6;
// How far the platforms stick out past the bridge's outer columns.
constexpr float kPlatformMargin = 0.3f;
// The grid turned to this before start, as the bridge's own set-up turns it: the tiles, laid out
// along world x and z, keep their places.
constexpr Vector3 kGridEuler{-90, 0, -90};
// The sea far below, under the death line (y -70), so that fallers vanish before they reach it.
constexpr float kSeaLevel = -76;

constexpr Color kTileOutline = palette::Hex(0x7A68C9);

// The tick painted on a lit tile, so that "safe" reads without its green: two white strokes over
// slightly wider ink ones, lying on the top face. Shown by the tile's TileStep when it lights up.
// Each stroke runs between two points of the top, given as (across, ahead) as the camera sees the
// bridge: across is the tile's -z, ahead its +x.
struct Stroke {
  Vector2 from, to;
};
constexpr Stroke kTickStrokes[] = {{{-0.32f, 0.02f}, {-0.1f, -0.22f}}, {{-0.1f, -0.22f}, {0.34f, 0.3f}}};
constexpr float kTickWidth = 0.13f;
constexpr float kTickInk = 0.05f;  // the ink's margin round the white

GameObject& SafeMark(Engine& engine, Transform& tile) {
  GameObject& mark = engine.CreateGameObject("Safe Mark");
  mark.transform().SetParent(&tile, false);
  const auto white = SharedMaterial(engine, "Safe Mark", palette::White);
  const auto ink = SharedMaterial(engine, "Safe Mark Ink", palette::Ink);
  int layer = 0;
  for (const auto& [material, margin] : {std::pair{ink, kTickInk}, std::pair{white, 0.0f}}) {
    for (const Stroke& stroke : kTickStrokes) {
      // In the tile's own axes: x ahead, z to the left.
      const Vector3 from{stroke.from.y, 0, -stroke.from.x};
      const Vector3 to{stroke.to.y, 0, -stroke.to.x};
      const Vector3 along = to - from;
      // A turn about y carries the box's x onto (cos, 0, -sin); the joint overlaps by a width.
      const float degrees = std::atan2(-along.z, along.x) * Mathf::Rad2Deg;
      const Vector3 middle = (from + to) * 0.5f;
      GameObject& part = Prop(engine, "Stroke",
                              {.mesh = SquareTileMesh(engine, 1, 1),
                               .materials = {material},
                               .position = {middle.x, 0.012f + 0.006f * static_cast<float>(layer), middle.z},
                               .scale = {along.magnitude() + kTickWidth + 2 * margin, 0.01f, kTickWidth + 2 * margin},
                               .euler = {0, degrees, 0}});
      part.transform().SetParent(&mark.transform(), false);
      part.GetComponent<MeshRenderer>()->castShadows = false;
    }
    ++layer;
  }
  mark.SetActive(false);
  return mark;
}

float BridgeWidth() {
  return kTileOffset * static_cast<float>(kTilesColumns - 1) + kTileSize;
}

Prefab TilePrefab() {
  return {"Tile", [](Engine& engine) -> GameObject& {
            GameObject& root = engine.CreateGameObject("Tile");
            root.AddComponent<MeshFilter>().SetSharedMesh(SquareTileMesh(engine, kTileSize, kTileHeight));
            root.AddComponent<MeshRenderer>().SetSharedMaterials(
                {SharedMaterial(engine, "Bridge Tile Top", BridgeTileShades().front()),
                 SharedMaterial(engine, "Bridge Tile Outline", kTileOutline)});
            auto& box = root.AddComponent<BoxCollider>();
            box.SetSize({kTileSize, kTileHeight, kTileSize});
            box.SetCenter({0, -kTileHeight / 2, 0});
            auto& tile = root.AddComponent<Tile>();
            tile.colors = BridgeTileShades();
            tile.safeTile = SafeTileColor();
            auto& step = root.AddComponent<TileStep>();
            const GameSounds& sounds = GameSounds::Of(engine);
            step.safeSfx = sounds.pickup.get();
            step.vanishSfx = sounds.tileVanish.get();
            step.safeMark = SafeMark(engine, root.transform());
            return root;
          }};
}

// A grass-topped slab from `fromX` to `toX` across the bridge's width, top at kTop.
GameObject& Platform(Engine& engine, const std::string& name, float fromX, float toX) {
  const float length = toX - fromX;
  const float width = BridgeWidth() + 2 * kPlatformMargin;
  GameObject& slab = Prop(engine, name,
                          {.mesh = SquareTileMesh(engine, 1, 1),
                           .materials = IslandMaterials(engine),
                           .position = {(fromX + toX) / 2, kTop, kTilesSpawn.z},
                           .scale = {length, kPlatformDepth, width}});
  // The box is in the slab's unscaled space: the mesh is one unit on a side, its top at 0.
  auto& box = slab.AddComponent<BoxCollider>();
  box.SetSize({1, 1, 1});
  box.SetCenter({0, -0.5f, 0});
  return slab;
}

void BuildBridge(Engine& engine) {
  Platform(engine, "Start platform", kTilesSpawn.x - kStartBehind, kTilesSpawn.x + kStartAhead);
  GameObject& grid = engine.CreateGameObject("Tiles");
  grid.transform().SetPosition(TilesGridOrigin());
  grid.transform().SetEulerAngles(kGridEuler);
  auto& tiles = grid.AddComponent<Tiles>();
  tiles.rows = kTilesRows;
  tiles.columns = kTilesColumns;
  tiles.offset = kTileOffset;
  tiles.tilePrefab = TilePrefab();

  GameObject& finish = Platform(engine, "Finish platform", TilesFinishX(), TilesFinishX() + kFinishLength);
  (void)finish;
  // The goal: a tall box over the finish platform's first stretch, and an arch over its start.
  GameObject& goal = engine.CreateGameObject("Finish line");
  goal.transform().SetPosition({TilesFinishX() + 1.6f, kTop + 1.5f, kTilesSpawn.z});
  auto& trigger = goal.AddComponent<BoxCollider>();
  trigger.SetSize({2.4f, 3, BridgeWidth() + 2 * kPlatformMargin});
  trigger.SetIsTrigger(true);
  goal.AddComponent<FinishLine>();

  const float archX = TilesFinishX() + 0.6f;
  const float halfWidth = BridgeWidth() / 2 + kPlatformMargin - 0.3f;
  const auto beam = [&](const std::string& name, Vector3 at, Vector3 size, Color color) {
    Prop(engine, name,
         {.mesh = SquareTileMesh(engine, 1, 1),
          .materials = {SharedMaterial(engine, name + " paint", color),
                        SharedMaterial(engine, name + " rim", palette::Shade(color, -0.25f))},
          .position = at,
          .scale = size});
  };
  beam("Finish post left", {archX, kTop + 3.4f, kTilesSpawn.z - halfWidth}, {0.45f, 3.4f, 0.45f},
       palette::White);
  beam("Finish post right", {archX, kTop + 3.4f, kTilesSpawn.z + halfWidth}, {0.45f, 3.4f, 0.45f},
       palette::White);
  // A chequered banner across the top: gold and ink squares.
  constexpr int kSquares = 12;
  const float span = 2 * halfWidth;
  for (int i = 0; i < kSquares; ++i) {
    const float z = kTilesSpawn.z - halfWidth + span * (static_cast<float>(i) + 0.5f) / kSquares;
    for (int row = 0; row < 2; ++row) {
      const bool dark = (i + row) % 2 == 1;
      beam(dark ? "Finish banner dark" : "Finish banner gold",
           {archX, kTop + 3.9f - 0.5f * static_cast<float>(row), z}, {0.3f, 0.5f, span / kSquares},
           dark ? palette::Ink : palette::CoinGold);
    }
  }

  // Pinwheels on the finish posts, facing back down the bridge.
  for (float side : {-1.0f, 1.0f}) {
    FanBlades(engine, {.at = {archX - 0.3f, kTop + 3.0f, kTilesSpawn.z + side * halfWidth}, .yaw = 90, .scale = 1.7f});
  }
  // Coins over the far end of the finish and a star above the arch, out of every runner's way.
  SpinningCoins(engine, {.centre = {TilesFinishX() + kFinishLength - 8, kTop + 4.9f, kTilesSpawn.z},
                         .radius = 10,
                         .fromDegrees = 90 - 25,
                         .toDegrees = 90 + 25});
  FloatingStar(engine, {.at = {archX + 2, kTop + 6.8f, kTilesSpawn.z}, .yaw = 90, .scale = 1.6f});
  // Signs bobbing in the sky either side of the bridge.
  const float bridgeMiddle = (kTilesSpawn.x + TilesFinishX()) / 2;
  for (float side : {-1.0f, 1.0f}) {
    BobbingSign(engine, {.at = {bridgeMiddle, kTop + 0.8f, kTilesSpawn.z + side * (halfWidth + 2.4f)},
                         .yaw = 90 - side * 20,
                         .scale = 1.2f});
  }

  Prop(engine, "Sea",
       {.mesh = WaterPlaneMesh(engine, 600.0f, 60),
        .materials = {WaterMaterial(engine, palette::Water)},
        .position = {kTilesSpawn.x + 40, kSeaLevel, kTilesSpawn.z}});
}

// Bots start on the start platform with wander pads among them; invisible bounds on its three open
// sides turn them back towards the bridge.
void BuildBots(Engine& engine) {
  GameObject& roster = engine.CreateGameObject("TileBots");
  roster.transform().SetPosition(kTilesSpawn);
  auto& bots = roster.AddComponent<TileBots>();
  for (int look : {1, 2, 3}) bots.botPrefabs.push_back(BotTemplate(look));
  const float spread = BridgeWidth() / 2 - 1.0f;
  for (int i = 0; i < kTilesBotCount; ++i) {
    const float z = -spread + 2 * spread * static_cast<float>(i) / (kTilesBotCount - 1);
    GameObject& point = engine.CreateGameObject("Bot spawn " + std::to_string(i + 1));
    point.transform().SetParent(&roster.transform(), false);
    point.transform().SetLocalPosition({i % 2 == 0 ? -1.2f : -2.2f, 0, z});
    // A bot starts on this pad, so its first contact sets it wandering.
    auto& pad = point.AddComponent<SphereCollider>();
    pad.SetRadius(0.6f);
    pad.SetIsTrigger(true);
    bots.botsSpawnPos.push_back(point.transform());
  }
  bots.names = NamesList(engine.log());
  bots.spawnBotSfx = GameSounds::Of(engine).spawnBot.get();
  bots.spawnBotEffect = SpawnBotEffectPrefab();

  const float halfWidth = BridgeWidth() / 2 + kPlatformMargin;
  const float backX = kTilesSpawn.x - kStartBehind;
  const float length = kStartBehind + kStartAhead;
  const auto wall = [&](const char* name, Vector3 at, Vector3 size) {
    GameObject& object = engine.CreateGameObject(name);
    object.SetTag("BotsBound");
    object.transform().SetPosition(at);
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
  };
  wall("BotsBound back", {backX + 0.5f, kTop + 1, kTilesSpawn.z}, {0.3f, 3, 2 * halfWidth});
  wall("BotsBound left", {backX + length / 2 - 0.3f, kTop + 1, kTilesSpawn.z - halfWidth + 0.5f},
       {length - 0.6f, 3, 0.3f});
  wall("BotsBound right", {backX + length / 2 - 0.3f, kTop + 1, kTilesSpawn.z + halfWidth - 0.5f},
       {length - 0.6f, 3, 0.3f});
}

void BuildTilesScreens(Engine& engine) {
  Canvas& canvas = BuildScreenCanvas(engine);
  CountdownLabel& countdown = BuildJoystickAndCountdown(engine, canvas.transform());

  countdown.waitFor = BuildMenu(engine, canvas.transform()).panel;
  BuildWinPanel(engine, canvas.transform());
  BuildLosePanel(engine, canvas.transform());
  BuildPausePanels(engine, canvas.transform());
  BuildDailyRewards(engine);
  BuildSkinsShop(engine);
  BuildRatePrompt(engine);
}

// The player's template on this arena's character layer, the tiles having layer 8.
Prefab OnLayer(Prefab prefab, int layer) {
  return {prefab.name, [prefab, layer](Engine& engine) -> GameObject& {
            GameObject& root = prefab.build(engine);
            root.SetLayer(layer);
            return root;
          }};
}

}  // namespace

Vector3 TilesGridOrigin() {
  const float firstRowX = kTilesSpawn.x + kStartAhead + (kTileOffset - kTileSize) + kTileSize / 2;
  return {firstRowX, kTop, kTilesSpawn.z - kTileOffset * static_cast<float>(kTilesColumns - 1) / 2};
}

float TilesFinishX() {
  return TilesGridOrigin().x + kTileOffset * static_cast<float>(kTilesRows - 1) + kTileSize / 2 +
         (kTileOffset - kTileSize);
}

void BuildTilesArena(Engine& engine) {
  // The persistent services come along when the arena is loaded on its own (tests); a second copy
  // of each destroys itself.
  BuildPersistentServices(engine);
  NameCharacterLayers();
  Layers::SetName(kTileLayer, "Tile");
  Layers::SetName(kTilesPlayerLayer, "Player");

  GameObject& sun = engine.CreateGameObject("Sun");
  sun.transform().SetEulerAngles({50, 115, 0});
  sun.AddComponent<Light>();

  // Behind the player and high, looking along the bridge: the whole width of the bridge is in
  // view with a few rows ahead of the player.
  GameObject& camera = engine.CreateGameObject("Main Camera");
  auto& follow = camera.AddComponent<CameraFollow>();
  follow.xOffset = -11.5f;
  follow.yOffset = 12.5f;
  follow.zOffset = 0;
  follow.minTargetHeight = kTop - 3;
  camera.transform().SetPosition(kTilesSpawn + Vector3{follow.xOffset, follow.yOffset, follow.zOffset});
  camera.transform().SetEulerAngles({45, 90, 0});
  AddMainCamera(camera, 72).holdWidthBelowAspect = 0.9f;  // the intro narrows it to 60

  BuildBridge(engine);

  const GameSounds& sounds = GameSounds::Of(engine);
  GameObject& managers = engine.CreateGameObject("GameManager");
  auto& game = managers.AddComponent<GameManager>();
  game.platformDissapearSfx = sounds.countdownGo.get();
  game.waterDropSfx = sounds.splash.get();
  game.diedSfx = sounds.death.get();
  game.winSfx = sounds.win.get();
  game.confettiParticles = CreateConfetti(engine, {TilesFinishX() + 2, kTop + 8, kTilesSpawn.z});
  managers.AddComponent<ProfileManager>();

  GameObject& music = engine.CreateGameObject("Music");
  auto& track = music.AddComponent<AudioSource>();
  track.clip = sounds.music.get();
  track.loop = true;
  track.group = AudioGroup::Music;
  track.volume = 0.6f;  // under the effects
  GameObject& menuMusic = engine.CreateGameObject("Menu music");
  menuMusic.transform().SetParent(&music.transform(), false);
  auto& menuTrack = menuMusic.AddComponent<AudioSource>();
  menuTrack.clip = sounds.menuMusic.get();
  menuTrack.loop = true;
  menuTrack.group = AudioGroup::Music;
  menuTrack.volume = 0.35f;  // a quiet bed under the menu's clicks and the countdown
  music.AddComponent<Music>().menuTrack = menuTrack;

  GameObject& characters = engine.CreateGameObject("CharactersManager");
  auto& spawner = characters.AddComponent<CharactersManager>();
  spawner.playerPrefab[0] = OnLayer(StickPlayerTemplate(palette::PlayerBlue), kTilesPlayerLayer);
  spawner.playerPrefab[1] = OnLayer(PlayerTemplate(0), kTilesPlayerLayer);
  spawner.defaultSkinName = SkinLooks().front().meshName;
  AddCharacterMeshManager(engine);

  BuildBots(engine);
  BuildTilesScreens(engine);
}

}  // namespace scenes
