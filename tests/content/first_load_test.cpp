// The arena's first load makes each picture and sound once: a headless run plays its sounds without
// synthesising any, and a reload of the arena or a second engine's load paints and synthesises
// nothing new.

#include <gtest/gtest.h>

#include "content/game_sounds.h"
#include "content/sprite_art.h"
#include "platform/testing/harness.h"
#include "scenes/arenas.h"
#include "ui/menu.h"

#include "platform/core/scene_api.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using content::GameSounds;
using platform::testing::Harness;

namespace {

struct Arena {
  Harness harness;
  Arena() {
    scenes::RegisterArena(harness.Engine(), scenes::Arena::Classic);
    harness.LoadScene(scenes::kBootScene);
    harness.StepSeconds(scenes::kBootSeconds + 0.1);
  }
  // Into a round: the menu's music, the countdown and the bots arriving all play.
  void PlayARound() {
    auto* menu = FindObjectOfType<Menu>();
    ASSERT_NE(menu, nullptr);
    harness.Click(*menu->startButton);
    harness.StepSeconds(6);
  }
};

TEST(FirstLoad, AHeadlessArenaPlaysItsSoundsWithoutSynthesisingOne) {
  Arena arena;
  ASSERT_EQ(arena.harness.Engine().activeSceneIndex(), scenes::kArenaScene);
  arena.PlayARound();
  ASSERT_FALSE(arena.harness.PlayedClips().empty());
  for (const auto& clip : GameSounds::Of(arena.harness.Engine()).All()) {
    SCOPED_TRACE(clip->name());
    EXPECT_FALSE(clip->synthesised());
    EXPECT_GT(clip->length(), 0.0f) << "a clip knows its length unsynthesised";
  }
}

TEST(FirstLoad, AReloadOrASecondEnginePaintsAndSynthesisesNothingNew) {
  Arena first;
  const auto& firstSounds = GameSounds::Of(first.harness.Engine());
  // As a real device would on the first play.
  const std::vector<float> click = firstSounds.click->samples();
  const std::size_t painted = content::SpritesPainted();
  const std::size_t synthesised = GameSounds::ClipsSynthesised();

  first.harness.LoadScene(scenes::kArenaScene);
  first.harness.Step(2);
  Arena second;
  const auto& secondSounds = GameSounds::Of(second.harness.Engine());
  EXPECT_EQ(secondSounds.click->samples(), click);

  EXPECT_EQ(content::SpritesPainted(), painted);
  EXPECT_EQ(GameSounds::ClipsSynthesised(), synthesised);
  // Shared work, not shared objects: each engine has its own sprites and clips.
  EXPECT_NE(content::PanelSprite(second.harness.Engine()), content::PanelSprite(first.harness.Engine()));
  EXPECT_EQ(content::PanelSprite(second.harness.Engine())->pixels(),
            content::PanelSprite(first.harness.Engine())->pixels());
  EXPECT_NE(secondSounds.click, firstSounds.click);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
