#include "scenes/classic_arena.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bots/bot_profile.h"
#include "bots/bots_manager.h"
#include "characters/camera_follow.h"
#include "content/character_art.h"
#include "content/game_sounds.h"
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
#include "scenes/island_props.h"
#include "scenes/pause_panels.h"
#include "scenes/rate_prompt.h"
#include "scenes/scene_kit.h"
#include "scenes/scenery_props.h"
#include "scenes/skins.h"
#include "ui/bots_counter.h"
#include "ui/countdown_label.h"
#include "ui/menu.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

// The island's grass is flush with the feet of a character standing at the spawn point.
constexpr float kIslandTop = kClassicSpawn.y - 0.55f;
constexpr float kIslandDepth = 6.5f;
// The bounds that turn wandering bots back sit well in from the edge (the grass ends between 8.8
// and 10.2 from the middle), so that a bot walking out is turned before it falls, while a kick near
// them still sends it over.
constexpr int kBoundsSides = 8;
constexpr float kBoundsApothem = 6.9f;
constexpr float kBoundsThickness = 0.3f;
// Each side stops this short of its corner (the opening is wider than a bot), and the corner's plug
// stands this much further out than the corner, across the opening.
constexpr float kCornerOpening = 0.7f;
constexpr float kPlugSetBack = 1.0f;
constexpr float kPlugLength = 2.4f;
// Bots appear on a ring around the player, shifted towards +x and +z: the nudge that sets them off
// at the start of a round only ever points towards -x and -z, and from there it cannot carry a bot
// to the bounds.
constexpr float kSpawnRingRadius = 3.2f;
constexpr Vector3 kSpawnRingOffset{1.5f, 0, 1.5f};
// The sea far below, under the death line (y -70), so that fallers vanish before they reach it.
constexpr float kSeaLevel = -76;

Vector3 Centre() {
  return {kClassicSpawn.x, kIslandTop, kClassicSpawn.z};
}

// Moving scenery round the island, all of it off the grass where the characters play or out on its
// rim among the bushes.
void BuildClassicScenery(Engine& engine) {
  // Coins floating in an arc beyond the far rim, above the horizon of the grass.
  SpinningCoins(engine, {.centre = Centre() + Vector3{0, 1.6f, 0},
                         .radius = kClassicIslandRadius + 2.6f,
                         .fromDegrees = -32,
                         .toDegrees = 32,
                         .count = 7,
                         .scale = 2.6f});
  // Pinwheels on posts at the far rim, left and right, among the bushes.
  for (float side : {-1.0f, 1.0f}) {
    FanPost(engine, {.at = Centre() + Vector3{side * std::sin(1.2f), 0, std::cos(1.2f)} * (kClassicIslandRadius - 0.7f),
                     .scale = 1.4f});
  }
  // In the sky under the near rim, tipped back to face the camera: a sign bobbing on its
  // balloons and a star turning.
  BobbingSign(engine, {.at = Centre() + Vector3{-4.5f, -4.5f, -10.5f}, .yaw = 10, .pitch = 50, .scale = 1.6f});
  FloatingStar(engine, {.at = Centre() + Vector3{4.8f, -4.0f, -10.5f}, .pitch = 50, .scale = 2.0f});
  // A lantern swinging under an arch on the small island far off to the right.
  LanternArch(engine, {.at = Centre() + Vector3{23.5f, -12, 43}, .yaw = -20, .scale = 2.0f});
}

void BuildIsland(Engine& engine) {
  auto mesh = IslandMesh(engine, kClassicIslandRadius, kIslandDepth, 3);
  GameObject& island =
      Prop(engine, "Island", {.mesh = mesh, .materials = IslandMaterials(engine), .position = Centre()});
  // The walkable part is the grass disc with its lip: a slab whose outline is the mesh's own edge,
  // so a character walks off exactly where the grass ends.
  // Only the rim's corners, once each: a hull of a few dozen points keeps the characters' contact
  // tests cheap.
  auto points = std::make_shared<std::vector<Vector3>>();
  for (const Vector3& v : mesh->vertices()) {
    if (std::abs(v.y) > 1e-4f || Vector3{v.x, 0, v.z}.magnitude() < kClassicIslandRadius * 0.5f) continue;
    const bool known = std::any_of(points->begin(), points->end(), [&](const Vector3& p) {
      return std::abs(p.x - v.x) < 1e-3f && std::abs(p.z - v.z) < 1e-3f;
    });
    if (known) continue;
    points->push_back({v.x, 0, v.z});
    points->push_back({v.x, -1.0f, v.z});
  }
  island.AddComponent<MeshCollider>().SetPoints(std::move(points));
  RandomGrass(engine, island);

  Prop(engine, "Sea",
       {.mesh = WaterPlaneMesh(engine, 600.0f, 60),
        .materials = {WaterMaterial(engine, palette::Water)},
        .position = {kClassicSpawn.x, kSeaLevel, kClassicSpawn.z + 60}});
}

// Invisible trigger walls that turn wandering bots back before the rim: an octagon of thin straight
// walls. A bot turns back on each touch, so two touches in one step would send it on outwards:
// the walls therefore never meet. Each corner is left open by more than a body's width, and a plug
// stands behind the opening, further out by more than a body's width, so that a bot can touch only
// one wall at a time. Long straight sides also keep a bot that slides along them from touching wall
// after wall.
void BuildBounds(Engine& engine) {
  GameObject& bounds = engine.CreateGameObject("Bounds");
  auto wall = [&](float angle, float radius, float length) {
    const float radians = angle * Mathf::Deg2Rad;
    GameObject& object = engine.CreateGameObject("BotsBound");
    object.SetTag("BotsBound");
    object.transform().SetParent(&bounds.transform(), false);
    object.transform().SetPosition(Centre() + Vector3{std::sin(radians), 0, std::cos(radians)} * radius +
                                   Vector3{0, 1.0f, 0});
    object.transform().SetEulerAngles({0, angle, 0});
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize({length, 3.0f, kBoundsThickness});
    box.SetIsTrigger(true);
  };
  const float half = 180.0f / kBoundsSides;
  const float cornerRadius = kBoundsApothem / std::cos(half * Mathf::Deg2Rad);
  const float side = 2 * kBoundsApothem * std::tan(half * Mathf::Deg2Rad);
  for (int i = 0; i < kBoundsSides; ++i) {
    const float corner = 360.0f * static_cast<float>(i) / kBoundsSides;
    wall(corner + half, kBoundsApothem, side - 2 * kCornerOpening);
    wall(corner, cornerRadius + kPlugSetBack, kPlugLength);
  }
}

// One record per rank tier, from easy-going to relentless.
std::vector<std::shared_ptr<const BotProfile>> Profiles() {
  std::vector<std::shared_ptr<const BotProfile>> profiles;
  for (int tier = 0; tier < 6; ++tier) {
    auto p = std::make_shared<BotProfile>();
    const float t = static_cast<float>(tier);
    p->minSearchDelay = 1.6f - 0.2f * t;
    p->maxSearchDelay = 3.0f - 0.3f * t;
    p->searchRadius = 3.0f + 0.5f * t;
    p->minStoppingDistance = 3.0f + 0.4f * t;
    p->maxStoppingDistance = 5.0f + 0.4f * t;
    p->boundConsiousness = tier > 0;
    p->minSuicideTime = tier == 0 ? 40.0f : 0.0f;
    p->maxSuicideTime = tier == 0 ? 70.0f : 0.0f;
    profiles.push_back(std::move(p));
  }
  return profiles;
}

void BuildRoster(Engine& engine) {
  GameObject& roster = engine.CreateGameObject("BotsManager");
  roster.transform().SetPosition(kClassicSpawn);
  auto& bots = roster.AddComponent<BotsManager>();
  for (int look : {1, 2, 3}) bots.botPrefabs.push_back(BotTemplate(look));
  for (int i = 0; i < kClassicBotCount; ++i) {
    const float radians = 2 * Mathf::PI * (static_cast<float>(i) + 0.5f) / kClassicBotCount;
    GameObject& point = engine.CreateGameObject("Bot spawn " + std::to_string(i + 1));
    point.transform().SetParent(&roster.transform(), false);
    point.transform().SetLocalPosition(kSpawnRingOffset +
                                       Vector3{std::sin(radians), 0, std::cos(radians)} * kSpawnRingRadius);
    // A bot starts on this pad, so its first contact sets it wandering.
    auto& pad = point.AddComponent<SphereCollider>();
    pad.SetRadius(0.6f);
    pad.SetIsTrigger(true);
    bots.botsSpawnPos.push_back(point.transform());
  }
  // A few more pads between the spawn ring and the bounds keep bots changing course.
  for (int i = 0; i < 8; ++i) {
    const float radians = 2 * Mathf::PI * (static_cast<float>(i) + 0.5f) / 8;
    GameObject& pad = engine.CreateGameObject("Wander pad");
    pad.transform().SetPosition(kClassicSpawn + Vector3{std::sin(radians), 0, std::cos(radians)} * 4.6f);
    auto& sphere = pad.AddComponent<SphereCollider>();
    sphere.SetRadius(0.7f);
    sphere.SetIsTrigger(true);
  }
  bots.names = NamesList(engine.log());
  bots.profiles = Profiles();
  bots.botProfile = bots.profiles.front();
  bots.spawnBotSfx = GameSounds::Of(engine).spawnBot.get();
  bots.spawnBotEffect = SpawnBotEffectPrefab();
}

// "12 left" with a bot's icon at the top middle of the screen during the round, and under it the
// "+1" that pops up as each bot drops out.
void BuildBotsCounter(Engine& engine, Transform& canvas) {
  GameObject& holder = engine.CreateGameObject("Bots counter holder");
  holder.transform().SetParent(&canvas, false);
  auto& counter = holder.AddComponent<BotsCounter>();
  RectTransform& row =
      UiRect(canvas, "Bots counter", {.anchor = {0.5f, 1}, .pos = {0, -130}, .size = {420, 130}});
  UiImage(row.transform(), "Bot icon",
          {.sprite = BotIconSprite(engine),
           .anchor = {0, 0.5f},
           .pos = {65, 0},
           .size = {120, 120},
           .raycastTarget = false});
  counter.counter = row.gameObject();
  counter.label = UiText(row.transform(), "Bots left",
                         {.text = "0 left",
                          .anchor = {0, 0.5f},
                          .pos = {270, 0},
                          .size = {280, 120},
                          .style = {.size = 80, .outline = 6, .alignment = TextAnchor::MiddleLeft}});
  counter.pop = UiText(row.transform(), "Bot out",
                       {.text = "+1",
                        .anchor = {0.5f, 0},
                        .pos = {60, -60},
                        .size = {200, 110},
                        .style = {.size = 84, .color = palette::Yellow, .outline = 6}});
  row.gameObject().SetActive(false);
}

// The screen: the joystick's touch area over the whole screen under everything else, then the
// menu and the two result panels on top of it.
void BuildClassicScreens(Engine& engine) {
  Canvas& canvas = BuildScreenCanvas(engine);
  CountdownLabel& countdown = BuildJoystickAndCountdown(engine, canvas.transform());

  BuildBotsCounter(engine, canvas.transform());
  countdown.waitFor = BuildMenu(engine, canvas.transform()).panel;
  BuildWinPanel(engine, canvas.transform());
  BuildLosePanel(engine, canvas.transform());
  BuildPausePanels(engine, canvas.transform());
  BuildDailyRewards(engine);
  BuildSkinsShop(engine);
  BuildRatePrompt(engine);
}

}  // namespace

void BuildClassicArena(Engine& engine) {
  // The persistent services come along when the arena is loaded on its own (tests); a second copy
  // of each destroys itself.
  BuildPersistentServices(engine);
  NameCharacterLayers();

  GameObject& sun = engine.CreateGameObject("Sun");
  sun.transform().SetEulerAngles({50, 25, 0});
  sun.AddComponent<Light>();

  // High and far back, looking down steeply: the player stands in the middle of the screen with the
  // island's rim on both sides and most of the bots in view. The steep look squeezes the island's
  // depth less than a shallow one, so the round disc fits a tall window too, whose width the camera
  // holds at what a window of 0.9 wide to 1 high would see (a wider window sees more). Square on,
  // so that the rims left and right sit at the same distance from the player.
  GameObject& camera = engine.CreateGameObject("Main Camera");
  auto& follow = camera.AddComponent<CameraFollow>();
  follow.xOffset = 0;
  follow.yOffset = 14.5f;
  follow.zOffset = -13.5f;
  camera.transform().SetPosition(kClassicSpawn + Vector3{follow.xOffset, follow.yOffset, follow.zOffset});
  camera.transform().SetEulerAngles({50, 0, 0});
  AddMainCamera(camera, 72).holdWidthBelowAspect = 0.9f;  // the intro narrows it to 60

  BuildIsland(engine);
  DressIsland(engine, Centre(), kClassicIslandRadius);
  BuildClassicScenery(engine);
  BuildBounds(engine);

  const GameSounds& sounds = GameSounds::Of(engine);
  GameObject& managers = engine.CreateGameObject("GameManager");
  auto& game = managers.AddComponent<GameManager>();
  game.platformDissapearSfx = sounds.countdownGo.get();
  game.waterDropSfx = sounds.splash.get();
  game.diedSfx = sounds.death.get();
  game.winSfx = sounds.win.get();
  game.confettiParticles = CreateConfetti(engine, Centre() + Vector3{0, 9, 0});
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
  spawner.playerPrefab[0] = StickPlayerTemplate(palette::PlayerBlue);
  spawner.playerPrefab[1] = PlayerTemplate(0);
  spawner.defaultSkinName = SkinLooks().front().meshName;
  AddCharacterMeshManager(engine);

  BuildRoster(engine);
  BuildClassicScreens(engine);
}

}  // namespace scenes
