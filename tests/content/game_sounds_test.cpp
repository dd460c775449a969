// The game's synthesised sounds: short effects, no clipping, a music loop of exact length.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/game_sounds.h"
#include "platform/testing/harness.h"

using namespace content;
using namespace platform;

namespace {

float Peak(const AudioClip& clip) {
  float peak = 0;
  for (float s : clip.samples()) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(GameSounds, EveryClipIsAudibleUnclippedAndNamedOnce) {
  platform::testing::Harness harness;
  const GameSounds& sounds = GameSounds::Of(harness.Engine());
  std::set<std::string> names;
  const float minusOneDb = std::pow(10.0f, -1.0f / 20.0f);
  for (const auto& clip : sounds.All()) {
    ASSERT_TRUE(clip);
    SCOPED_TRACE(clip->name());
    EXPECT_TRUE(names.insert(clip->name()).second) << "duplicate name";
    EXPECT_GT(Peak(*clip), 0.1f) << "too quiet to hear";
    EXPECT_LT(Peak(*clip), minusOneDb) << "peaks must stay under -1 dBFS";
    EXPECT_GT(clip->length(), 0.02f);
  }
  EXPECT_EQ(&GameSounds::Of(harness.Engine()), &sounds) << "made once per engine";
  platform::testing::Harness other;
  EXPECT_NE(GameSounds::Of(other.Engine()).click, sounds.click) << "engines share no clips";
}

TEST(GameSounds, EffectsAreShortAndTheMusicLoopsOnTheBar) {
  const GameSounds s = GameSounds::Make();
  EXPECT_LE(s.click->length(), 0.06f);
  for (const auto& effect : {s.jump, s.kick, s.hit, s.pickup, s.tileVanish, s.countdownBeep}) {
    EXPECT_LT(effect->length(), 1.0f) << effect->name();
  }
  EXPECT_FLOAT_EQ(s.music->length(), 8.0f) << "four bars at 120 bpm";
}

}  // namespace
