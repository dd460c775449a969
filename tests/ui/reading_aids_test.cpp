// The palette and text-size settings as a scene load reads them: a small floor with its water and
// a name tag, and a label, built under WithReadingAids; and the bridge of the hidden-path arena.

#include <gtest/gtest.h>

#include <string>

#include "arenas/hex.h"
#include "arenas/preset.h"
#include "arenas/tile.h"
#include "arenas/tiles.h"
#include "characters/name.h"
#include "content/cue_palette.h"
#include "content/tile_art.h"
#include "core/events_manager.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/accessibility.h"
#include "scenes/arenas.h"
#include "scenes/hex_floor.h"
#include "scenes/name_tag.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using content::PaletteChoice;

namespace {

constexpr float kLabelSize = 60;

// Scene 0 holds a label kept across loads; scene 1 a floor, its water and a label of its own.
struct AidedScene {
  Harness harness;
  scenes::HexFloor floor;
  scenes::HexWater water;
  Ref<Text> kept;
  Ref<Text> label;

  // Stored values as the player set them (an empty string: not stored).
  AidedScene(const std::string& palette, const std::string& textScale) {
    if (!palette.empty()) harness.Store().SetInt(content::kPaletteKey, std::stoi(palette));
    if (!textScale.empty()) harness.Store().SetInt(scenes::kTextScaleKey, std::stoi(textScale));
    harness.RegisterScene(0, scenes::WithReadingAids([this](Engine& engine) {
      GameObject& object = engine.CreateGameObject("Kept Label");
      object.AddComponent<RectTransform>().SetSizeDelta({600, 200});
      kept = object.AddComponent<Text>();
      kept->fontSize = kLabelSize;
      engine.DontDestroyOnLoad(object);
    }));
    harness.RegisterScene(1, scenes::WithReadingAids([this](Engine& engine) {
      engine.CreateGameObject("EventsManager").AddComponent<EventsManager>();
      floor = scenes::BuildHexFloor(engine, {.top = 6.0f, .rings = 1});
      water = scenes::BuildHexWater(engine, {.tiles = floor.renderers, .decorRing = 0});
      GameObject& object = engine.CreateGameObject("Label");
      object.AddComponent<RectTransform>().SetSizeDelta({600, 200});
      label = object.AddComponent<Text>();
      label->fontSize = kLabelSize;
    }));
    harness.LoadScene(0);
    harness.Step();
    harness.LoadScene(1);
    harness.Step();
  }
  ~AidedScene() { content::SetActivePalette(PaletteChoice::Default); }
};

TEST(ReadingAids, ThePaletteIsReadAtSceneLoadAndPaintsTheFloorAndTheTags) {
  struct Case {
    const char* stored;
    PaletteChoice expected;
  };
  for (const Case& c : {Case{"", PaletteChoice::Default}, Case{"0", PaletteChoice::Default},
                        Case{"1", PaletteChoice::ColourBlind}, Case{"7", PaletteChoice::Default}}) {
    SCOPED_TRACE(std::string("stored ") + c.stored);
    AidedScene scene(c.stored, "");
    EXPECT_EQ(content::ActivePalette(), c.expected);
    EXPECT_EQ(scene.floor.tiles[0]->color, content::HexWarningColor(c.expected));
    EXPECT_EQ(scene.water.preset->hexBaseColors[0], content::ColorsFor(content::TileTheme::Lava, c.expected).top);
    const Color slime = scene.water.preset->waterMats[1]->color();
    const Color want = content::HexLiquidColors(c.expected)[1];
    EXPECT_EQ(Color(slime.r, slime.g, slime.b, 1), Color(want.r, want.g, want.b, 1));
    // The tiles show the drawn theme in this palette.
    const Preset& preset = *scene.water.preset;
    EXPECT_EQ(scene.floor.renderers[0]->MaterialFor(0)->color(),
              preset.hexBaseColors[static_cast<std::size_t>(preset.themeColor)]);
    GameObject& tag = scene.harness.Engine().Instantiate(scenes::NameTagPrefab());
    EXPECT_EQ(tag.GetComponent<Name>()->pinkColor, content::TagPink(c.expected));
  }
  // The setting changed between two loads of one engine: the second load paints with the new
  // palette, not with materials the first one left in the engine's cache.
  AidedScene scene("0", "");
  scene.harness.Store().SetInt(content::kPaletteKey, 1);
  scene.harness.LoadScene(1);
  scene.harness.Step();
  EXPECT_EQ(content::TileMaterials(scene.harness.Engine(), content::TileTheme::Water)[0]->color(),
            content::ColorsFor(content::TileTheme::Water, PaletteChoice::ColourBlind).top);
  EXPECT_EQ(scene.floor.tiles[0]->color, content::HexWarningColor(PaletteChoice::ColourBlind));
}

TEST(ReadingAids, TheBridgeLightsItsSafeTilesInThePalettesColour) {
  for (PaletteChoice choice : {PaletteChoice::Default, PaletteChoice::ColourBlind}) {
    Harness harness;
    harness.Store().SetInt(content::kPaletteKey, static_cast<int>(choice));
    scenes::RegisterArena(harness.Engine(), scenes::Arena::Tiles);
    harness.LoadScene(scenes::kBootScene);
    harness.StepSeconds(scenes::kBootSeconds + 0.5);
    ASSERT_NE(Tiles::instance, nullptr);
    EXPECT_EQ(Tiles::instance->TileAt({0, 0})->safeTile, content::SafeTileColor(choice));
    content::SetActivePalette(PaletteChoice::Default);
  }
}

// The text scale: clamped to 80..150 %, applied once to the labels a scene builds and to the name
// tags made later, never again to a label kept from an earlier scene.
TEST(ReadingAids, TextScaleIsClampedAndAppliedOnceToEachLabel) {
  struct Case {
    const char* stored;
    float factor;
  };
  for (const Case& c : {Case{"", 1.0f}, Case{"120", 1.2f}, Case{"150", 1.5f}, Case{"300", 1.5f},
                        Case{"50", 0.8f}, Case{"-20", 0.8f}}) {
    SCOPED_TRACE(std::string("stored ") + c.stored);
    AidedScene scene("", c.stored);
    EXPECT_FLOAT_EQ(scenes::ActiveTextScale(), c.factor);
    EXPECT_FLOAT_EQ(scene.label->fontSize, kLabelSize * c.factor);
    EXPECT_FLOAT_EQ(scene.kept->fontSize, kLabelSize * c.factor) << "scaled with its own scene, once";
    if (c.factor != 1.0f) {
      EXPECT_FLOAT_EQ(scene.label->minFontSize, kLabelSize);
    }
    GameObject& tag = scene.harness.Engine().Instantiate(scenes::NameTagPrefab());
    const Text* tagText = tag.GetComponent<Name>()->nameText.get();
    ASSERT_NE(tagText, nullptr);
    EXPECT_FLOAT_EQ(tagText->fontSize, tagText->minFontSize * c.factor);
    // A third load (the floor scene again) leaves the kept label as it was.
    scene.harness.LoadScene(1);
    scene.harness.Step();
    EXPECT_FLOAT_EQ(scene.kept->fontSize, kLabelSize * c.factor);
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
