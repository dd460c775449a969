// The floor's colour themes (the Preset's draw, HexManager's recolouring and water swap), the tile
// sound and the sink cue, on a small floor built by the scene's own builders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "arenas/hex.h"
#include "arenas/hex_manager.h"
#include "arenas/hex_sink_cue.h"
#include "arenas/hexa_manager.h"
#include "arenas/preset.h"
#include "content/game_sounds.h"
#include "content/tile_art.h"
#include "core/audio_manager.h"
#include "core/events_manager.h"
#include "core/fx_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/testing/harness.h"
#include "scenes/hex_floor.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;
using Presets = Constants::Presets;

namespace {

// Seven tiles (one ring) at height 6, the water and its managers, the effects bank and the audio
// manager, as an arena scene holds them.
struct FloorScene {
  Harness harness;
  scenes::HexFloor floor;
  scenes::HexWater water;

  explicit FloorScene(HarnessOptions options = {}, bool soundsOn = true) : harness(options) {
    if (!soundsOn) harness.Store().SetInt("SoundsOn", 1);
    harness.RegisterScene(0, [this](Engine& engine) {
      engine.CreateGameObject("EventsManager").AddComponent<EventsManager>();
      engine.CreateGameObject("FXManager").AddComponent<FXManager>();
      GameObject& audio = engine.CreateGameObject("AudioManager");
      audio.AddComponent<AudioManager>().sfxSource = audio.AddComponent<AudioSource>();
      floor = scenes::BuildHexFloor(engine, {.top = 6.0f, .rings = 1});
      water = scenes::BuildHexWater(engine, {.tiles = floor.renderers, .decorRing = 0});
    });
    harness.LoadScene(0);
    harness.Step();
  }

  Preset& preset() { return *water.preset; }
};

Color TileTop(const Ref<MeshRenderer>& r) {
  return r->MaterialFor(0)->color();
}
Color TileOutline(const Ref<MeshRenderer>& r) {
  return r->MaterialFor(1)->color();
}

TEST(PresetDraw, IsLavaToDarkWaterNeverGroundAndBecomesTheSplash) {
  std::set<int> seen;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    Harness harness({.seed = seed});
    Ref<Preset> preset;
    Ref<FXManager> fx;
    harness.RegisterScene(0, [&](Engine& engine) {
      fx = engine.CreateGameObject("FXManager").AddComponent<FXManager>();
      preset = engine.CreateGameObject("Preset").AddComponent<Preset>();
    });
    harness.LoadScene(0);
    harness.Step();
    ASSERT_GE(preset->randomNum, 0);
    ASSERT_LE(preset->randomNum, 3) << "seed " << seed;
    ASSERT_EQ(static_cast<int>(preset->themeColor), preset->randomNum);
    ASSERT_EQ(fx->splashNum, preset->randomNum);
    seen.insert(preset->randomNum);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(PresetDraw, ShowsOnTheTilesAndTheWaterFromTheStart) {
  FloorScene scene;
  const Presets drawn = scene.preset().themeColor;
  const auto colour = static_cast<std::size_t>(Preset::ColorIndex(drawn));
  for (const auto& tile : scene.floor.renderers) {
    EXPECT_EQ(TileTop(tile), scenes::HexBaseColors()[colour]);
    EXPECT_EQ(TileOutline(tile), scenes::HexOutlineColors()[colour]);
  }
  EXPECT_EQ(scene.water.water->sharedMaterial(),
            scene.preset().waterMats[static_cast<std::size_t>(Preset::WaterIndex(drawn))]);
}

struct ThemeCase {
  const char* name;
  Presets theme;
  int colour;
  int water;
};
void PrintTo(const ThemeCase& c, std::ostream* out) {
  *out << c.name;
}

class HexThemes : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(HexThemes, RecolourEveryTileAndPickTheWater) {
  const ThemeCase& c = GetParam();
  FloorScene scene;
  // Start from another theme, so that nothing already shows the one asked for.
  scene.preset().themeColor = c.theme == Presets::LAVA ? Presets::SLIME : Presets::LAVA;
  scene.water.hexManager->SetPresetColors();
  scene.preset().themeColor = c.theme;
  scene.water.hexManager->SetPresetColors();
  for (const auto& tile : scene.floor.renderers) {
    EXPECT_EQ(TileTop(tile), scene.preset().hexBaseColors[static_cast<std::size_t>(c.colour)]);
    EXPECT_EQ(TileOutline(tile), scene.preset().hexOutlineColors[static_cast<std::size_t>(c.colour)]);
  }
  EXPECT_EQ(scene.water.water->sharedMaterial(), scene.preset().waterMats[static_cast<std::size_t>(c.water)]);
}

// WATER_DARK's water is WATER's: five colour pairs over four waters.
INSTANTIATE_TEST_SUITE_P(, HexThemes,
                         ::testing::Values(ThemeCase{"Lava", Presets::LAVA, 0, 0},
                                           ThemeCase{"Slime", Presets::SLIME, 1, 1},
                                           ThemeCase{"Water", Presets::WATER, 2, 2},
                                           ThemeCase{"DarkWater", Presets::WATER_DARK, 3, 2},
                                           ThemeCase{"Ground", Presets::HEX_GROUND, 4, 3}),
                         [](const ::testing::TestParamInfo<ThemeCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(HexThemeLimits, ThemeOutsideZeroToFourChangesNothing) {
  FloorScene scene;
  const Color top = TileTop(scene.floor.renderers.front());
  const Color outline = TileOutline(scene.floor.renderers.front());
  const auto water = scene.water.water->sharedMaterial();
  for (int value : {5, -1, 40}) {
    scene.preset().themeColor = static_cast<Presets>(value);
    scene.water.hexManager->SetPresetColors();
    for (const auto& tile : scene.floor.renderers) {
      EXPECT_EQ(TileTop(tile), top) << value;
      EXPECT_EQ(TileOutline(tile), outline) << value;
    }
    EXPECT_EQ(scene.water.water->sharedMaterial(), water) << value;
  }
}

TEST(HexThemeLimits, RecolouringLeavesTheMaterialsTheTilesWereBuiltWithAlone) {
  FloorScene scene;
  // The floor was built with the game's shared water-theme tile materials, which other objects
  // may draw with too.
  const auto shared = content::TileMaterials(scene.harness.Engine(), content::TileTheme::Water);
  const auto colors = content::ColorsFor(content::TileTheme::Water);
  for (Presets theme : {Presets::LAVA, Presets::HEX_GROUND}) {
    scene.preset().themeColor = theme;
    scene.water.hexManager->SetPresetColors();
    EXPECT_EQ(shared[0]->color(), colors.top);
    EXPECT_EQ(shared[1]->color(), colors.outline);
  }
  // Each tile has copies of its own: one tile's colour is not another's.
  const Color ground = TileTop(scene.floor.renderers[1]);
  scene.floor.renderers[0]->material()->SetColor(Color::black());
  for (std::size_t i = 1; i < scene.floor.renderers.size(); ++i)
    EXPECT_EQ(TileTop(scene.floor.renderers[i]), ground);
}

// ---- The tile sound and the cue of a tile going down.

struct Touches {
  Ref<GameObject> player;
  void On(Hex& hex) {
    Collision collision;
    collision.gameObject = player.get();
    hex.OnCollisionStay(collision);
  }
};

TEST(HexSound, PlaysTheVanishClipAtFullVolumeOnlyWithSoundsOn) {
  for (bool soundsOn : {true, false}) {
    FloorScene scene({}, soundsOn);
    scene.water.hexaManager->PlayDissapearSfx();
    const auto& played = scene.harness.PlayedClips();
    if (!soundsOn) {
      EXPECT_TRUE(played.empty());
      continue;
    }
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, content::GameSounds::Of(scene.harness.Engine()).tileVanish->name());
    EXPECT_FLOAT_EQ(played[0].volume, 1.0f);
  }
}

int Puffs(Harness& harness) {
  const auto& objects = harness.Engine().objects();
  return static_cast<int>(std::count_if(objects.begin(), objects.end(), [](const auto& o) {
    return o->name() == "Tile Sink Puff" && !o->destroyRequested();
  }));
}

std::string Vanish(FloorScene& scene) {
  return content::GameSounds::Of(scene.harness.Engine()).tileVanish->name();
}
std::string Warning(FloorScene& scene) {
  return content::GameSounds::Of(scene.harness.Engine()).tileWarning->name();
}
int Played(Harness& harness, const std::string& clip) {
  const auto& played = harness.PlayedClips();
  return static_cast<int>(
      std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == clip; }));
}

struct TouchedFloor : FloorScene {
  Touches touch;
  TouchedFloor() {
    touch.player = harness.Engine().CreateGameObject("Player");
    touch.player->SetTag("Player");
    EventsManager::instance->StartGame();
  }
};

TEST(HexSinkCue, SoundsAndPuffsWhenTilesStartToSinkNotWhenTouched) {
  FloorScene scene;
  Touches touch;
  touch.player = scene.harness.Engine().CreateGameObject("Player");
  touch.player->SetTag("Player");
  EventsManager::instance->StartGame();
  // Two tiles touched together: one sound for both, a puff each, once they start to go down.
  touch.On(*scene.floor.tiles[1]);
  touch.On(*scene.floor.tiles[2]);
  scene.harness.Step(50);
  EXPECT_EQ(Played(scene.harness, Vanish(scene)), 0);
  EXPECT_EQ(Puffs(scene.harness), 0);
  scene.harness.Step(15);
  EXPECT_EQ(Played(scene.harness, Vanish(scene)), 1);
  EXPECT_EQ(Puffs(scene.harness), 2);
  // One more a moment later has its own sound; the first two make none while down or rising.
  touch.On(*scene.floor.tiles[3]);
  scene.harness.StepSeconds(7.0);
  EXPECT_EQ(Played(scene.harness, Vanish(scene)), 2);
  EXPECT_FALSE(scene.floor.tiles[1]->isDisappearing);
  // Back at rest, a tile sounds again on its next cycle.
  touch.On(*scene.floor.tiles[1]);
  scene.harness.StepSeconds(1.2);
  EXPECT_EQ(Played(scene.harness, Vanish(scene)), 3);
}


// A touched tile shivers through its wait: a look-alike child draws it, moving about its resting
// place, while the tile object, its collider and its root's scale stay put. The shiver ends, and
// the tile's own renderer draws again, on the frame the tile starts to sink.
TEST(HexSinkCue, ShakesTheLookDuringTheWaitOnlyAndLeavesTheTileInPlace) {
  TouchedFloor scene;
  Hex& hex = *scene.floor.tiles[1];
  Transform& body = hex.transform();
  const Vector3 bodyAt = body.position();
  const Vector3 rootScale = body.parent()->localScale();
  scene.touch.On(hex);
  scene.harness.Step();
  GameObject* look = scene.floor.cue->ShakeLook(1);
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(scene.floor.cue->ShakeLook(2), nullptr) << "an untouched tile does not shake";
  EXPECT_TRUE(scene.floor.renderers[2]->enabled());
  float widest = 0;
  float twist = 0;
  for (int frame = 0; frame < 55; ++frame) {
    ASSERT_TRUE(look->activeInHierarchy()) << frame;
    EXPECT_FALSE(scene.floor.renderers[1]->enabled()) << "the look draws the tile, not both";
    const Vector3 off = look->transform().localPosition();
    EXPECT_FLOAT_EQ(off.y, 0.0f);
    widest = std::max(widest, std::hypot(off.x, off.z));
    twist = std::max(twist, std::abs(look->transform().localEulerAngles().y > 180
                                         ? look->transform().localEulerAngles().y - 360
                                         : look->transform().localEulerAngles().y));
    EXPECT_EQ(body.position(), bodyAt);
    EXPECT_EQ(body.parent()->localScale(), rootScale);
    scene.harness.Step();
  }
  EXPECT_GT(widest, 0.03f);
  EXPECT_LE(widest, scene.floor.cue->shakeReach * 1.5f);
  EXPECT_GT(twist, 1.0f);
  scene.harness.StepSeconds(0.2);
  ASSERT_NE(body.parent()->localScale(), rootScale) << "sinking by now";
  EXPECT_FALSE(look->activeSelf());
  EXPECT_EQ(look->transform().localPosition(), Vector3::zero());
  EXPECT_TRUE(scene.floor.renderers[1]->enabled());
  // The look shares the tile's own materials: it shows the fade toward the warning colour.
  EXPECT_EQ(look->GetComponent<MeshRenderer>()->MaterialFor(0), scene.floor.renderers[1]->MaterialFor(0));
}

// The warning tick: once per wait of each tile, and no more than maxWarningSounds at a time
// however many tiles a crowd wakes together.
TEST(HexSinkCue, TicksOncePerWaitAndCapsTicksAcrossTiles) {
  TouchedFloor scene;
  const int cap = scene.floor.cue->maxWarningSounds;
  ASSERT_LT(cap, static_cast<int>(scene.floor.tiles.size()));
  scene.touch.On(*scene.floor.tiles[0]);
  scene.harness.Step();
  EXPECT_EQ(Played(scene.harness, Warning(scene)), 1);
  // Touched again while it waits, and all through its cycle: still the one tick.
  scene.touch.On(*scene.floor.tiles[0]);
  scene.harness.StepSeconds(7.0);
  ASSERT_FALSE(scene.floor.tiles[0]->isDisappearing);
  EXPECT_EQ(Played(scene.harness, Warning(scene)), 1);
  // Every tile of the floor woken in one frame: only the cap sounds.
  for (const auto& tile : scene.floor.tiles) scene.touch.On(*tile);
  scene.harness.Step(5);
  EXPECT_EQ(Played(scene.harness, Warning(scene)), 1 + cap);
  EXPECT_LT(scene.harness.PlayedClips().back().volume, 0.6f);
  // Once those ticks are over and the tiles are back, a tile ticks again.
  scene.harness.StepSeconds(7.0);
  scene.touch.On(*scene.floor.tiles[3]);
  scene.harness.Step();
  EXPECT_EQ(Played(scene.harness, Warning(scene)), 2 + cap);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
