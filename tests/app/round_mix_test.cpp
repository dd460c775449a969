// A round heard through the real mixer: SDL's disk audio driver takes the mixer's output into a file
// at the device's own pace while the classic arena runs in real time, from the menu through the
// countdown and the bots arriving to GO and the round music; no sample of it may reach -1 dBFS.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/sdl_mixer_device.h"
#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"
#include "platform/ui/button.h"
#include "scenes/arenas.h"
#include "support/scratch_dir.h"
#include "ui/menu.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// Steps the game at the wall clock's pace, so that it keeps time with the audio device.
void StepInRealTime(Harness& harness, double seconds) {
  const auto start = std::chrono::steady_clock::now();
  const double from = harness.Engine().timeState().time;
  for (double played = 0; played < seconds; played = harness.Engine().timeState().time - from) {
    std::this_thread::sleep_until(start + std::chrono::duration<double>(played));
    harness.Step();
  }
}

std::vector<float> ReadFloats(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

TEST(RoundMix, FromTheMenuToTheRoundMusicNoSampleReachesMinusOneDbfs) {
  testing_support::ScratchDir dir("round-mix");
  const std::filesystem::path file = dir.path() / "round.f32";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

  Harness harness;
  scenes::RegisterArena(harness.Engine(), scenes::Arena::Classic);
  harness.LoadScene(scenes::kBootScene);
  harness.StepSeconds(scenes::kBootSeconds + 0.1);
  ASSERT_EQ(harness.Engine().activeSceneIndex(), scenes::kArenaScene);

  AudioSystem& audio = harness.Engine().GetOrAddSystem<AudioSystem>();
  {
    auto mixer = SdlMixerAudioDevice::Create(harness.Engine().log());
    if (!mixer) GTEST_SKIP() << "SDL's disk audio driver would not open: " << SDL_GetError();
    ASSERT_EQ(mixer->frequency(), SdlMixerAudioDevice::kFrequency);
    ASSERT_EQ(mixer->format(), AUDIO_F32SYS);
    audio.SetDevice(std::move(mixer));
  }
  StepInRealTime(harness, 1.0);  // the menu's loop
  auto* menu = FindObjectOfType<Menu>();
  ASSERT_NE(menu, nullptr);
  harness.Click(*menu->startButton);  // the click, "READY?", the bots arriving, 3, 2, 1
  StepInRealTime(harness, 4.0);
  StepInRealTime(harness, 2.0);  // GO, the round music coming in over the menu's
  audio.SetDevice(nullptr);      // closes the mixer and with it the file
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");

  const std::vector<float> mix = ReadFloats(file);
  ASSERT_GT(mix.size(), static_cast<std::size_t>(6.5 * SdlMixerAudioDevice::kFrequency * 2))
      << "the driver wrote the whole session";
  const float limit = std::pow(10.0f, -1.0f / 20.0f);
  float peak = 0;
  std::size_t over = 0;
  for (float s : mix) {
    peak = std::max(peak, std::abs(s));
    if (std::abs(s) > limit) ++over;
  }
  EXPECT_EQ(over, 0u) << "peak " << 20 * std::log10(peak) << " dBFS";
  EXPECT_GT(peak, 0.3f) << "the session was heard at all";
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
