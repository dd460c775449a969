// The limiter on the whole mix: nothing over the ceiling, quiet sound untouched, the waveform kept
// (scaled, never flattened), and a steady gain instead of pumping once a loud sound holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/audio/mix_limiter.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;

namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 6.2831853f;
const float kMinusOneDb = std::pow(10.0f, -1.0f / 20.0f);

float Sine(float hz, int frame) {
  return std::sin(kTwoPi * hz * static_cast<float>(frame) / kRate);
}

struct LimiterCase {
  const char* name;
  std::function<float(int)> signal;  // the left channel; the right plays it at half level
  float seconds;
  bool passesUnchanged;
  // From this time on the gain must be steady (within 0.5 %); negative for no check.
  float steadyFrom;
  // From this time on the sound must pass bit for bit again; negative for no check.
  float unityFrom;
};
void PrintTo(const LimiterCase& c, std::ostream* os) {
  *os << c.name;
}

class MixLimiterCases : public ::testing::TestWithParam<LimiterCase> {};

TEST_P(MixLimiterCases, KeepsTheMixUnderTheCeilingAndItsShape) {
  const LimiterCase& c = GetParam();
  const int frames = static_cast<int>(c.seconds * kRate);
  std::vector<float> in(static_cast<std::size_t>(frames) * 2);
  for (int f = 0; f < frames; ++f) {
    in[2 * f] = c.signal(f);
    in[2 * f + 1] = 0.5f * c.signal(f);
  }
  std::vector<float> out = in;
  MixLimiter limiter(kRate, 2);
  // In the mixer's pass size, so that the state carries across calls as it does on the device.
  for (std::size_t at = 0; at < out.size(); at += 2048)
    limiter.Process(std::span<float>(out).subspan(at, std::min<std::size_t>(2048, out.size() - at)));

  float minGain = 1, maxGain = 0;
  for (int f = 0; f < frames; ++f) {
    const float x = in[2 * f], y = out[2 * f];
    ASSERT_LE(std::abs(y), kMinusOneDb) << "frame " << f;
    ASSERT_LE(std::abs(out[2 * f + 1]), kMinusOneDb) << "frame " << f;
    if (c.passesUnchanged || (c.unityFrom >= 0 && f >= c.unityFrom * kRate)) {
      ASSERT_EQ(y, x) << "frame " << f;
      ASSERT_EQ(out[2 * f + 1], in[2 * f + 1]) << "frame " << f;
      continue;
    }
    if (std::abs(x) < 0.05f) continue;  // the ratio says little near a zero crossing
    const float gain = y / x;
    ASSERT_GT(gain, 0.0f) << "frame " << f;
    ASSERT_LE(gain, 1.0f + 1e-6f) << "frame " << f;
    ASSERT_NEAR(out[2 * f + 1] / in[2 * f + 1], gain, 1e-4f) << "both channels get one gain";
    if (c.steadyFrom >= 0 && f >= c.steadyFrom * kRate) {
      minGain = std::min(minGain, gain);
      maxGain = std::max(maxGain, gain);
    }
  }
  if (c.steadyFrom >= 0 && maxGain > 0) {
    EXPECT_LT(maxGain / minGain, 1.005f) << "the gain pumps";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, MixLimiterCases,
    ::testing::Values(
        // Six loud voices at once: bass, chord and a bright lead summing to about twice full scale.
        LimiterCase{"LoudSum",
                    [](int f) {
                      return 0.5f * Sine(65, f) + 0.35f * (Sine(262, f) + Sine(330, f) + Sine(392, f)) +
                             0.3f * Sine(1046, f) + 0.25f * Sine(1568, f);
                    },
                    1.0f, false, -1, -1},
        LimiterCase{"QuietSignal", [](int f) { return 0.5f * Sine(440, f) + 0.2f * Sine(97, f); }, 0.5f, true,
                    -1, -1},
        // A quiet tone, one beat of a sound four times too loud, then the quiet tone again.
        LimiterCase{"SuddenPeak",
                    [](int f) {
                      const bool burst = f >= kRate / 2 && f < kRate / 2 + kRate / 20;
                      return (burst ? 3.5f : 0.4f) * Sine(220, f);
                    },
                    3.5f, false, -1, 2.5f},
        // A held loud bass note: one settled gain, no riding inside its slow cycle.
        LimiterCase{"SteadyLoudTone", [](int f) { return 1.6f * Sine(55, f); }, 2.0f, false, 0.2f, -1},
        LimiterCase{"SteadyUnderTheCeiling", [](int f) { return 0.8f * Sine(55, f); }, 1.0f, true, -1, -1}),
    [](const ::testing::TestParamInfo<LimiterCase>& info) { return std::string(info.param.name); });

TEST(MixLimiter, TheMasterGainComesFirstSoThatItsHeadroomSparesTheLimiter) {
  // Twice full scale, 6 dB down: just under the ceiling, so the limiter leaves it alone.
  std::vector<float> mix{1.6f, -1.6f, 0.4f, 0.0f};
  MixLimiter limiter(kRate, 2, {.inputGainDb = -20 * std::log10(2.0f)});
  limiter.Process(mix);
  for (float& s : mix) s = std::round(s * 1e5f) / 1e5f;
  EXPECT_EQ(mix, (std::vector<float>{0.8f, -0.8f, 0.2f, 0.0f}));
  EXPECT_EQ(limiter.gain(), 1.0f);
}

TEST(MixLimiter, SilencesSamplesThatAreNotFinite) {
  std::vector<float> mix{0.2f, NAN, INFINITY, -0.3f};
  MixLimiter(kRate, 2).Process(mix);
  EXPECT_EQ(mix, (std::vector<float>{0.2f, 0, 0, -0.3f}));
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
