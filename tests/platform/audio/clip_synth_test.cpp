// The clip synthesizer: lengths and rates, pitch of tones and sweeps, envelopes, noise and its
// filter, mixing, and the peak limit every clip keeps.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/clip_synth.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;

namespace {

// Sign changes between first and last (exclusive), with zero counted as positive.
int Crossings(const std::vector<float>& s, std::size_t first, std::size_t last) {
  int count = 0;
  // Starts one past first because each sample is compared with the one before it. The caller must
  // keep last within the size, as nothing here checks it.
  for (std::size_t i = first + 1; i < last; ++i) {
    if ((s[i] >= 0) != (s[i - 1] >= 0)) ++count;
  }
  return count;
}

// Frequency over a window of the sound, from its sign changes (two per cycle).
double HzBetween(const ClipSynth& sound, double fromSeconds, double toSeconds) {
  // The result is as coarse as the window is short: one sign change more or less shifts it by 0.5
  // divided by the window's length, which is 10 Hz for 0.05 s. The tolerances in the sweep tests
  // have to leave room for that.
  const auto first = static_cast<std::size_t>(fromSeconds * sound.sampleRate());
  const auto last = static_cast<std::size_t>(toSeconds * sound.sampleRate());
  return Crossings(sound.samples(), first, last) / 2.0 / (toSeconds - fromSeconds);
}

TEST(ClipSynthClips, HaveTheirLengthRateAndName) {
  const auto clip = ClipSynth::Tone(Waveform::Sine, 440, 0.25f, 1, 22050).ToClip("beep");
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_EQ(clip->sampleRate(), 22050);
  EXPECT_EQ(clip->channels(), 1);
  // 0.25 s at 22050 a second is 5512.5 samples, which cannot be met exactly, so the length may be
  // off by one sample.
  EXPECT_NEAR(clip->length(), 0.25f, 1.0f / 22050);
  // Given no rate, a sound gets 44100 samples a second: 1.5 × 44100 = 66150.
  EXPECT_EQ(ClipSynth::Silence(1.5f).samples().size(), 66150u);
}

TEST(ClipSynthClips, PeaksStayUnderMinusOneDbfsAndQuietSoundsStayQuiet) {
  struct Case {
    std::string name;
    ClipSynth sound;
  };
  ClipSynth chord = ClipSynth::Tone(Waveform::Sine, 262, 0.3f);
  chord.Mix(ClipSynth::Tone(Waveform::Sine, 330, 0.3f)).Mix(ClipSynth::Tone(Waveform::Square, 392, 0.3f));
  const std::vector<Case> loud = {
      {"loud square", ClipSynth::Tone(Waveform::Square, 200, 0.1f, 3)},
      {"chord of three", chord},
      {"noise", ClipSynth::Noise(0.1f, 2)},
      {"resonant wah", ClipSynth::Tone(Waveform::Saw, 110, 0.4f).LowPassSweep(2000, 300, 8)},
  };
  for (const Case& c : loud) {
    SCOPED_TRACE(c.name);
    // Makes sure the limit has something to do: a sound already below -1 dBFS, a peak of about
    // 0.891, would pass the first check below without being scaled.
    ASSERT_GT(c.sound.peak(), ClipSynth::DbToGain(-1));
    const auto clip = c.sound.ToClip(c.name);
    float peak = 0;
    for (float s : clip->samples()) peak = std::max(peak, std::abs(s));
    // Together the two bounds hold the peak between about 0.841 and 0.891.
    EXPECT_LT(ClipSynth::GainToDb(peak), -1.0f);
    EXPECT_GT(ClipSynth::GainToDb(peak), -1.5f) << "scaled to the limit, not far below it";
  }
  const auto quiet = ClipSynth::Tone(Waveform::Sine, 440, 0.1f, 0.1f).ToClip("quiet");
  float peak = 0;
  for (float s : quiet->samples()) peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 0.1f, 1e-3) << "the limit never turns a quiet sound up";
}

TEST(ClipSynthClips, NormalizeHitsTheAskedPeakExactly) {
  ClipSynth sound = ClipSynth::Tone(Waveform::Triangle, 300, 0.1f, 0.2f);
  // Unlike the limit in ToClip, this also turns a sound up: the peak goes from 0.2, about -14
  // dBFS, to about 0.5.
  sound.Normalize(-6);
  EXPECT_NEAR(sound.peakDbfs(), -6, 1e-4);
  ClipSynth silence = ClipSynth::Silence(0.1f);
  // No gain can bring silence to -6 dBFS, so it must stay at zero rather than be divided by its
  // own peak.
  silence.Normalize(-6);
  EXPECT_EQ(silence.peak(), 0);
}

TEST(ClipSynthPitch, EachWaveformRepeatsAtItsFrequency) {
  for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
    SCOPED_TRACE(static_cast<int>(wave));
    const ClipSynth tone = ClipSynth::Tone(wave, 441, 1);
    // At 44100 samples a second one cycle of 441 Hz takes exactly 100 samples, so a second holds
    // about 882 sign changes. A tolerance of 2 Hz allows for four too many or too few.
    EXPECT_NEAR(HzBetween(tone, 0, 1), 441, 2);
    EXPECT_NEAR(tone.peak(), 1, 1e-3);
  }
  // Notes are counted in semitones from A at 440 Hz: 12 doubles it to 880, and -9 gives 440 ×
  // 2^(-9/12), about 261.63.
  EXPECT_NEAR(ClipSynth::NoteHz(12), 880, 1e-3);
  EXPECT_NEAR(ClipSynth::NoteHz(-9), 261.63f, 0.01f) << "middle C";
}

TEST(ClipSynthPitch, ASweepRisesOrFallsAlongItsCurve) {
  const ClipSynth up = ClipSynth::Sweep(Waveform::Sine, 200, 2000, 1);
  // The sweep follows 200 × 10^t, so windows 0.75 s apart differ by a factor of about 5.6, well
  // over the 3 asked for.
  EXPECT_GT(HzBetween(up, 0.75, 1), 3 * HzBetween(up, 0, 0.25));
  // The expected value is the frequency at the middle of the window, t = 0.025 s, about 212 Hz.
  // The check at the end mirrors it with about 1888 Hz.
  EXPECT_NEAR(HzBetween(up, 0, 0.05), 200 * std::pow(10.0, 0.025), 25);
  EXPECT_NEAR(HzBetween(up, 0.95, 1), 2000 * std::pow(10.0, -0.025), 60);

  const ClipSynth down = ClipSynth::Sweep(Waveform::Square, 1600, 400, 1);
  // Falling from 1600 to 400 Hz is a factor of 4 over the second, so windows 0.75 s apart differ
  // by about 2.8, more than the 2 needed.
  EXPECT_LT(HzBetween(down, 0.75, 1), HzBetween(down, 0, 0.25) / 2);

  const ClipSynth linear = ClipSynth::Sweep(Waveform::Sine, 200, 2000, 1, 1, SweepCurve::Linear);
  // Half-way in hertz is (200 + 2000) / 2 = 1100, while half-way in pitch is the geometric mean,
  // the square root of 200 × 2000, about 632.
  EXPECT_NEAR(HzBetween(linear, 0.45, 0.55), 1100, 30) << "linear: the middle is half-way in hertz";
  EXPECT_NEAR(HzBetween(up, 0.45, 0.55), 632, 30) << "exponential: the middle is half-way in pitch";
}

TEST(ClipSynthEnvelope, RisesDecaysSustainsAndReleasesToSilence) {
  // A square wave of amplitude 1 shows the envelope directly in its absolute samples, here at
  // 1000 samples a second so that sample i is at i milliseconds.
  ClipSynth sound = ClipSynth::Tone(Waveform::Square, 50, 1, 1, 1000);
  // In samples: attack 0 to 100, decay to one half by 200, sustain until 800, then release to the
  // end.
  sound.Envelope({.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f});
  const std::vector<float>& s = sound.samples();
  ASSERT_EQ(s.size(), 1000u);
  auto level = [&](std::size_t i) { return std::abs(s[i]); };
  EXPECT_EQ(level(0), 0) << "starts from silence";
  EXPECT_NEAR(level(50), 0.5f, 1e-5);
  EXPECT_NEAR(level(100), 1.0f, 1e-5);
  EXPECT_NEAR(level(150), 0.75f, 1e-5);
  EXPECT_NEAR(level(500), 0.5f, 1e-5);
  EXPECT_NEAR(level(800), 0.5f, 1e-5);
  // The release reaches zero on the last sample, 999, not on 1000. Sample 900 is therefore at
  // about 0.5 × 99 / 199 = 0.249, which explains the wider tolerance.
  EXPECT_NEAR(level(900), 0.25f, 3e-3);
  EXPECT_EQ(level(999), 0) << "ends on silence";
  for (std::size_t i = 1; i <= 100; ++i) EXPECT_GT(level(i), level(i - 1)) << "attack rises at " << i;
  for (std::size_t i = 801; i < 1000; ++i) EXPECT_LT(level(i), level(i - 1)) << "release falls at " << i;
}

TEST(ClipSynthEnvelope, AReleaseLongerThanTheSoundFadesFromTheStart) {
  ClipSynth sound = ClipSynth::Tone(Waveform::Square, 50, 0.1f, 1, 1000);
  // The one-second release is squeezed into the 100 samples there are, falling from 1 at sample 0
  // to 0 at sample 99. Sample 50 is at 49 / 99, about 0.495.
  sound.Envelope({.attack = 0, .decay = 0, .sustain = 1, .release = 1});
  EXPECT_NEAR(std::abs(sound.samples()[0]), 1, 1e-6);
  EXPECT_NEAR(std::abs(sound.samples()[50]), 0.495f, 0.01f);
  EXPECT_EQ(sound.samples()[99], 0);
}

TEST(ClipSynthNoise, IsRepeatableBySeedAndTheLowPassDullsIt) {
  const ClipSynth a = ClipSynth::Noise(0.5f, 1, 7);
  EXPECT_EQ(a.samples(), ClipSynth::Noise(0.5f, 1, 7).samples());
  EXPECT_NE(a.samples(), ClipSynth::Noise(0.5f, 1, 8).samples());
  EXPECT_LE(a.peak(), 1.0f);

  ClipSynth dull = a;
  dull.LowPass(400);
  const double whiteRate = HzBetween(a, 0, 0.5);
  // Leaves out the first 10 ms, so that the filter's start does not weigh on the measured rate.
  const double dullRate = HzBetween(dull, 0.01, 0.5);
  // Independent samples change sign half the time, about 22050 times a second, which reads as
  // roughly 11000 Hz. The bound of 8000 leaves room for chance.
  EXPECT_GT(whiteRate, 8000) << "white noise changes sign about every other sample";
  EXPECT_LT(dullRate, whiteRate / 5) << "filtered noise keeps mostly the low frequencies";
}

TEST(ClipSynthMixing, AppendJoinsAndMixAddsAtAnOffset) {
  ClipSynth joined = ClipSynth::Tone(Waveform::Sine, 440, 0.1f, 1, 1000);
  joined.Append(ClipSynth::Silence(0.2f, 1000));
  EXPECT_EQ(joined.samples().size(), 300u);

  ClipSynth base = ClipSynth::Tone(Waveform::Square, 10, 0.2f, 0.25f, 1000);
  // Mixed in from 0.1 s at twice its level, so it covers samples 100 to 299 with an amplitude of
  // 0.5 × 2 = 1.
  base.Mix(ClipSynth::Tone(Waveform::Square, 10, 0.2f, 0.5f, 1000), 0.1f, 2);
  ASSERT_EQ(base.samples().size(), 300u) << "grows to fit what is mixed in";
  EXPECT_FLOAT_EQ(base.samples()[20], 0.25f);
  // Both waves are in the positive half of their 100-sample cycle here, so they add up to 1.25. By
  // sample 250 the base has ended, and the mixed wave, at its own sample 150, is in its negative
  // half.
  EXPECT_FLOAT_EQ(base.samples()[120], 0.25f + 1.0f);
  EXPECT_FLOAT_EQ(base.samples()[250], -1.0f);
}

TEST(ClipSynthMisuse, IsLoggedAndLeavesASafeResult) {
  // Supplies the engine whose log is counted at the end; no scene is needed.
  platform::testing::Harness harness;
  EXPECT_TRUE(ClipSynth::Tone(Waveform::Sine, 440, -1).samples().empty());
  EXPECT_EQ(ClipSynth::Tone(Waveform::Sine, 0, 0.1f, 1, 1000).peak(), 0) << "silence instead of a 0 Hz tone";
  ClipSynth sound = ClipSynth::Silence(0.1f, 1000);
  // The rates, 1000 and 2000, do not match, so the mix is refused and the sound keeps its 100
  // samples instead of growing.
  sound.Mix(ClipSynth::Silence(0.5f, 2000));
  EXPECT_EQ(sound.samples().size(), 100u);
  // One line for each misuse: the negative length, the 0 Hz tone and the mismatched rates.
  EXPECT_EQ(harness.Engine().log().Count("ClipSynth."), 3u);
}

// A dry run sizes a recipe exactly as its synthesis does, through every step that changes a length
// (sources, a mix that grows the sound or sits inside it, appends, trims, misuse) and computes none
// of its samples.
struct MeasureCase {
  const char* name;
  std::function<ClipSynth()> recipe;
};
void PrintTo(const MeasureCase& c, std::ostream* out) { *out << c.name; }

class ClipSynthMeasure : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(ClipSynthMeasure, SizesTheRecipeAsItsSynthesisDoes) {
  // The Misuse recipe writes to the engine's log, so an engine has to exist while the recipes run.
  platform::testing::Harness harness;
  const ClipSynth made = GetParam().recipe();
  // Measure runs the recipe itself, so the recipe is called twice here and has to give the same
  // length both times.
  const ClipSynth::Extent dry = ClipSynth::Measure(GetParam().recipe);
  EXPECT_EQ(dry.samples, made.samples().size());
  EXPECT_EQ(dry.sampleRate, made.sampleRate());
}

INSTANTIATE_TEST_SUITE_P(
    Recipes, ClipSynthMeasure,
    ::testing::Values(
        MeasureCase{"Silence", [] { return ClipSynth::Silence(0.3f, 8000); }},
        MeasureCase{"ShapedSweep",
                    [] {
                      return ClipSynth::Sweep(Waveform::Saw, 200, 900, 0.21f)
                          .LowPassSweep(3000, 300, 2)
                          .Envelope({0.01f, 0.05f, 0.5f, 0.1f})
                          .Normalize();
                    }},
        MeasureCase{"MixGrows",
                    [] { return ClipSynth::Noise(0.1f).Mix(ClipSynth::Tone(Waveform::Sine, 440, 0.3f), 0.25f); }},
        MeasureCase{"MixInside",
                    [] { return ClipSynth::Silence(1).Mix(ClipSynth::Tone(Waveform::Square, 440, 0.2f), 0.1f); }},
        MeasureCase{"Append",
                    [] { return ClipSynth::Tone(Waveform::Triangle, 300, 0.05f).Append(ClipSynth::Noise(0.07f)); }},
        MeasureCase{"TrimShorter", [] { return ClipSynth::Noise(0.5f).Trim(0.2f); }},
        MeasureCase{"TrimLonger", [] { return ClipSynth::Noise(0.1f).Trim(0.2f); }},
        MeasureCase{"Misuse",
                    [] {
                      // A mix at the wrong rate, an appended sweep of negative length and a
                      // negative trim. Whatever length the real synthesis ends with, the dry run
                      // must reach the same one.
                      return ClipSynth::Silence(0.1f, 1000)
                          .Mix(ClipSynth::Silence(0.5f, 2000))
                          .Append(ClipSynth::Sweep(Waveform::Sine, 100, 200, -1, 1, SweepCurve::Linear, 1000))
                          .Trim(-2);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipSynthMeasureDry, ComputesNoSample) {
  // Starts at 1, so that the 0 expected below also proves that the recipe ran and set it.
  std::size_t seen = 1;
  const auto extent = ClipSynth::Measure([&] {
    ClipSynth sound = ClipSynth::Tone(Waveform::Sine, 440, 2).Mix(ClipSynth::Noise(3));
    seen = sound.samples().size();
    return sound;
  });
  EXPECT_EQ(seen, 0u);
  // The 2 s tone grows to fit the 3 s of noise mixed in from its start, so the length is that of
  // the noise, not 2 + 3.
  EXPECT_EQ(extent.samples, 3u * ClipSynth::kDefaultSampleRate);
  EXPECT_EQ(ClipSynth::Tone(Waveform::Sine, 440, 0.01f).samples().size(), 441u) << "and leaves later sounds real";
}

// A clip given its length and its synthesis: the length is there at once, the synthesis runs on the
// first read of the samples and never again, and one that makes the wrong number of samples is
// logged and fitted.
TEST(AudioClipSynthesis, KnowsItsLengthAtOnceAndSynthesisesOnFirstReadOnly) {
  int runs = 0;
  // Four samples at 4 a second in one channel, hence a length of 1 s known without calling the
  // function.
  AudioClip clip("later", 4, 4, 1, [&runs] {
    ++runs;
    return std::make_shared<const std::vector<float>>(std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f});
  });
  EXPECT_FLOAT_EQ(clip.length(), 1.0f);
  // This and the count of runs have to be checked before samples() is first called, because that
  // call triggers the synthesis.
  EXPECT_FALSE(clip.synthesised());
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(clip.samples(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(clip.samples().size(), 4u);
  EXPECT_TRUE(clip.synthesised());
  EXPECT_EQ(runs, 1);
}

TEST(AudioClipSynthesis, AMiscountedSynthesisIsLoggedAndFittedToTheLength) {
  struct Case {
    const char* name;
    AudioClip::Samples made;
    std::vector<float> heard;
  };
  // The clip is declared with three samples: a short result is padded with zeros, a long one is
  // cut, and a null one becomes silence.
  const std::vector<Case> cases{
      {"short", std::make_shared<const std::vector<float>>(std::vector<float>{1, 2}), {1, 2, 0}},
      {"long", std::make_shared<const std::vector<float>>(std::vector<float>{1, 2, 3, 4}), {1, 2, 3}},
      {"none", nullptr, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::testing::Harness harness;
    // The lambda keeps its own shared pointer to the prepared samples, so it does not depend on
    // the case it was taken from.
    AudioClip clip(c.name, 3, 3, 1, [made = c.made] { return made; });
    EXPECT_EQ(clip.samples(), c.heard);
    EXPECT_FLOAT_EQ(clip.length(), 1.0f);
    // Counted after samples() has been read, as the mismatch shows up only when the synthesis
    // runs. It must be logged just once.
    EXPECT_EQ(harness.Engine().log().Count("its synthesis made"), 1u);
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
