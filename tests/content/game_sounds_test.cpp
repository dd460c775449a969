// The game's synthesised sounds: short effects, no clipping, a music loop of exact length.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>

#include "content/game_sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace content;
using namespace platform;

namespace {

// Makes the game's sounds and measures their samples directly, with no audio device needed. Peak
// and Rms reduce a clip to one number for the level checks, and Fnv1a reduces it to one hash for
// comparison with the recorded table. Some tests fetch the set that belongs to a harness's engine,
// while others build a fresh set with Make, which needs no engine. The spawn test goes one step
// further and plays through a real AudioSource, reading back from the harness which clip was heard
// each time.
float Peak(const AudioClip& clip) {
  float peak = 0;
  for (float s : clip.samples()) peak = std::max(peak, std::abs(s));
  return peak;
}

// An empty clip would have a peak of 0 and so fail the audibility check rather than slip through.
TEST(GameSounds, EveryClipIsAudibleUnclippedAndNamedOnce) {
  platform::testing::Harness harness;
  const GameSounds& sounds = GameSounds::Of(harness.Engine());
  std::set<std::string> names;
  // Decibels become a linear factor through 10^(dB/20), so -1 dB is about 0.891 of full scale.
  const float minusOneDb = std::pow(10.0f, -1.0f / 20.0f);
  for (const auto& clip : sounds.All()) {
    // Stops the test on a null entry, since the lines below dereference the clip.
    ASSERT_TRUE(clip);
    SCOPED_TRACE(clip->name());
    EXPECT_TRUE(names.insert(clip->name()).second) << "duplicate name";
    EXPECT_GT(Peak(*clip), 0.1f) << "too quiet to hear";
    EXPECT_LT(Peak(*clip), minusOneDb) << "peaks must stay under -1 dBFS";
    EXPECT_GT(clip->length(), 0.02f);
  }
  // Compares addresses, not contents: a second call for the same engine must return the very same
  // object.
  EXPECT_EQ(&GameSounds::Of(harness.Engine()), &sounds) << "made once per engine";
  platform::testing::Harness other;
  EXPECT_NE(GameSounds::Of(other.Engine()).click, sounds.click) << "engines share no clips";
}

// The recorded table ties lengths to sample counts: the music's 352800 samples over 8 seconds give
// 44100 a second, so the click's 1764 samples last 0.04 s, inside its 0.06 s limit.
TEST(GameSounds, EffectsAreShortAndTheMusicLoopsOnTheBar) {
  const GameSounds s = GameSounds::Make();
  EXPECT_LE(s.click->length(), 0.06f);
  for (const auto& effect : {s.jump, s.kick, s.hit, s.pickup, s.tileVanish, s.tileWarning, s.countdownBeep}) {
    EXPECT_LT(effect->length(), 1.0f) << effect->name();
  }
  // At 120 bpm a beat lasts 0.5 s, so four bars of four beats make 16 * 0.5 = 8 s. Any other
  // length would put the loop point off the beat.
  EXPECT_FLOAT_EQ(s.music->length(), 8.0f) << "four bars at 120 bpm";
}

// Root mean square, a measure of loudness over the whole clip where Peak sees a single sample. The
// sum is kept in double so that thousands of small squares do not lose precision. An empty clip
// gives 0/0, a NaN, and the comparisons below then fail.
float Rms(const AudioClip& clip) {
  double sum = 0;
  for (float s : clip.samples()) sum += double(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(clip.samples().size())));
}

TEST(GameSounds, BotSpawnsVaryFromPlayToPlayAndSitWellUnderTheCountdown) {
  platform::testing::Harness harness;
  const GameSounds& sounds = GameSounds::Of(harness.Engine());
  // Two extra takes and the base clip make at least three, so avoiding a repeat still leaves a
  // choice and does not force plain alternation.
  ASSERT_GE(sounds.spawnBotTakes.size(), 2u);
  std::vector<const AudioClip*> takes{sounds.spawnBot.get()};
  for (const auto& take : sounds.spawnBotTakes) takes.push_back(take.get());
  for (std::size_t a = 0; a < takes.size(); ++a) {
    SCOPED_TRACE(takes[a]->name());
    // Starting at a + 1 compares each pair once and never a take with itself.
    for (std::size_t b = a + 1; b < takes.size(); ++b) EXPECT_NE(takes[a]->samples(), takes[b]->samples());
    // Louder by a clear margin in peak and in loudness, so that "3, 2, 1" reads over a burst of bots.
    EXPECT_GT(Peak(*sounds.countdownBeep), 2.5f * Peak(*takes[a]));
    EXPECT_GT(Rms(*sounds.countdownBeep), 2.5f * Rms(*takes[a]));
  }

  // A long run of spawns, as bots arrive round after round: never the same take twice running.
  harness.RegisterScene(0, [&](Engine& engine) { engine.CreateGameObject("bots").AddComponent<AudioSource>(); });
  // The scene must be loaded before the lookup below, as its builder is what creates the "bots"
  // object.
  harness.LoadScene(0);
  auto* source = harness.Engine().Find("bots")->GetComponent<AudioSource>();
  // The same base clip is requested each time; the variation comes from the playing side, which
  // picks a take, so the harness records the chosen take's name and not always "spawn_bot".
  for (int i = 0; i < 24; ++i) source->PlayOneShot(sounds.spawnBot.get());
  std::set<std::string> heard;
  for (std::size_t i = 0; i < harness.PlayedClips().size(); ++i) {
    const std::string& name = harness.PlayedClips()[i].clip;
    heard.insert(name);
    if (i > 0) {
      EXPECT_NE(name, harness.PlayedClips()[i - 1].clip) << "play " << i;
    }
  }
  EXPECT_EQ(harness.PlayedClips().size(), 24u);
  // With no immediate repeats, two takes could still alternate for the whole run; this count
  // requires the base clip and each extra take to turn up within the 24 plays.
  EXPECT_EQ(heard.size(), takes.size()) << "every take is heard";
}

// Each clip's samples, bit for bit, and its length, as recorded from the first synthesiser run:
// making sounds later or elsewhere must not change a single sample.
struct RecordedClip {
  const char* name;
  std::size_t samples;
  std::uint64_t hash;
};

// Folds the samples into 64 bits in order, so a changed, moved or missing sample alters the
// result. The multiplication is meant to wrap, which is well defined for unsigned integers.
std::uint64_t Fnv1a(const std::vector<float>& samples) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (float s : samples) {
    std::uint32_t bits;
    // Copies the bit pattern instead of converting the value, so even differences that == hides,
    // such as 0.0 against -0.0, change the hash.
    std::memcpy(&bits, &s, sizeof bits);
    // Takes the lowest byte first by shifting, which gives the same hash whatever byte order the
    // machine stores floats in.
    for (int i = 0; i < 4; ++i) hash = (hash ^ ((bits >> (8 * i)) & 0xFF)) * 0x100000001b3ull;
  }
  return hash;
}

// Rows are matched by clip name, so their order here is free, but each clip that All() returns
// needs one. A deliberate change to a sound means recording its sample count and hash again.
constexpr RecordedClip kRecorded[] = {
  {"click", 1764, 0x55f2cd2660d9f3c4ull},
  {"countdown", 185220, 0xb2ae2c799b498192ull},
  {"countdown_beep", 7938, 0xc01ccea9f8dfc370ull},
  {"countdown_go", 19845, 0xdd63f8c73f9972c7ull},
  {"blast", 39690, 0xf98f0cb8cf651e11ull},
  {"death", 39690, 0xfc2021665f4fbab6ull},
  {"fuse", 26460, 0x87a3a38e1fb0b33bull},
  {"grow", 19845, 0x5b6f326da81ea98aull},
  {"hit", 6615, 0x6549059f9a4ac527ull},
  {"jump", 8820, 0x1f4d4bbadea1579full},
  {"kick", 9702, 0xc6959f32f21ea0eeull},
  {"menu_music", 352800, 0xd55ff195d47314ceull},
  {"music", 352800, 0xc4fd9d6763cc322dull},
  {"pickup", 12348, 0x28470e74cc61cdd2ull},
  {"shrink", 19845, 0xc9cc2618cb75778bull},
  {"spawn_bot", 12348, 0x17703083b2a7c67cull},
  {"spawn_bot_high", 12348, 0x56b10386265c5221ull},
  {"spawn_bot_low", 12348, 0xbdfdbda1a9b46736ull},
  {"spawn_bot_soft", 12348, 0x9147d68021623c91ull},
  {"splash", 30870, 0x9b14a016efe462aeull},
  {"tile_vanish", 7938, 0xeae66dd96f5dae67ull},
  {"tile_warning", 13230, 0xbc56496160b25743ull},
  {"whoosh", 19845, 0x868e60213b5038beull},
  {"win", 42777, 0xe4adc7663af6739full},
  {"wohoo", 18081, 0x1b69eaa3cf11a80bull},
};

TEST(GameSounds, EverySampleIsTheRecordedOne) {
  const GameSounds sounds = GameSounds::Make();
  std::map<std::string, const AudioClip*> byName;
  // The raw pointers stay valid because the set above owns the clips until the test ends.
  for (const auto& clip : sounds.All()) byName[clip->name()] = clip.get();
  // The loop below only looks for recorded names; this count catches the opposite case, a new clip
  // without a row.
  EXPECT_EQ(byName.size(), std::size(kRecorded));
  for (const RecordedClip& want : kRecorded) {
    SCOPED_TRACE(want.name);
    const auto found = byName.find(want.name);
    // Must stop the test here, because the iterator is dereferenced next.
    ASSERT_NE(found, byName.end());
    const AudioClip& clip = *found->second;
    EXPECT_EQ(clip.samples().size(), want.samples);
    EXPECT_EQ(Fnv1a(clip.samples()), want.hash);
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
