// The SDL2_mixer device on SDL's dummy audio driver: opening and the fallback, voices on channels,
// loops, volumes, starts part-way in, the clip cache, and voices moved over from the null device.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sdl_mixer_device.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// A rising ramp, so that every frame of the converted sound differs from its neighbours and a
// start part-way in can be told apart from a start at the beginning.
std::shared_ptr<AudioClip> RampClip(std::string name, double seconds, int sampleRate = 44100) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * sampleRate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = -0.8f + 1.6f * static_cast<float>(i) / static_cast<float>(samples.size());
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
}

PlayedClip Play(bool loop) {
  PlayedClip play;
  play.loop = loop;
  return play;
}

// SDL audio on the dummy driver, opened afresh for each test and shut down after it.
class SdlMixerDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    log.SetEcho(false);
    device = SdlMixerAudioDevice::Create(log);
    if (!device) GTEST_SKIP() << "SDL's dummy audio driver would not open: " << SDL_GetError();
  }
  void TearDown() override {
    device.reset();
    SDL_Quit();
  }
  bool Playing(VoiceId id) {
    const auto channel = device->ChannelOf(id);
    return channel && Mix_Playing(*channel);
  }
  Mix_Chunk* ChunkOf(VoiceId id) { return Mix_GetChunk(*device->ChannelOf(id)); }
  double FrameBytes() const { return SDL_AUDIO_BITSIZE(device->format()) / 8.0 * device->outputChannels(); }

  Log log;
  std::unique_ptr<SdlMixerAudioDevice> device;
};

TEST_F(SdlMixerDevice, OpensStereoAndWithoutADeviceCreateGivesNullWithOneLine) {
  EXPECT_EQ(device->outputChannels(), 2);
  EXPECT_GT(device->frequency(), 0);
  EXPECT_EQ(device->format(), AUDIO_F32SYS) << "a floating-point mix, so that the limiter sees past full scale";
  EXPECT_TRUE(device->limited());
  EXPECT_TRUE(log.Lines().empty());

  Log second;
  EXPECT_EQ(SdlMixerAudioDevice::Create(second), nullptr) << "the mixer's channels are process-wide";
  EXPECT_EQ(second.Lines().size(), 1u);

  device.reset();
  SDL_Quit();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Log none;
  EXPECT_EQ(SdlMixerAudioDevice::Create(none), nullptr);
  EXPECT_EQ(none.Lines().size(), 1u);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a failed open leaves no audio subsystem behind";
}

TEST_F(SdlMixerDevice, OneShotsOverlapOnTheirOwnChannelsAndStopStopsOnlyThatOne) {
  auto clip = RampClip("ramp", 2.0);
  device->StartVoice(1, *clip, Play(false), 1, 0);
  device->StartVoice(2, *clip, Play(false), 1, 0);
  ASSERT_TRUE(device->ChannelOf(1) && device->ChannelOf(2));
  EXPECT_NE(*device->ChannelOf(1), *device->ChannelOf(2));
  EXPECT_TRUE(Playing(1));
  EXPECT_TRUE(Playing(2));
  EXPECT_EQ(ChunkOf(1), ChunkOf(2)) << "one conversion per clip, shared by its voices";
  EXPECT_EQ(device->cachedClipCount(), 1);

  const int firstChannel = *device->ChannelOf(1);
  device->StopVoice(1);
  EXPECT_FALSE(Mix_Playing(firstChannel));
  EXPECT_FALSE(device->ChannelOf(1));
  EXPECT_TRUE(Playing(2));
  device->StopVoice(1);
  device->StopVoice(99);
  EXPECT_TRUE(Playing(2));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SdlMixerDevice, ALoopKeepsPlayingAfterTheSameClipAsAOneShotHasEnded) {
  auto clip = RampClip("blip", 0.03);
  device->StartVoice(1, *clip, Play(true), 1, 0);
  device->StartVoice(2, *clip, Play(false), 1, 0);
  const int oneShot = *device->ChannelOf(2);
  // The dummy driver consumes sound in real time; wait for the one-shot rather than for a time.
  for (int i = 0; i < 500 && Mix_Playing(oneShot); ++i) SDL_Delay(10);
  if (Mix_Playing(oneShot)) GTEST_SKIP() << "the dummy driver is not consuming sound here";
  EXPECT_TRUE(Playing(1));

  // The one-shot's channel goes to the next voice; a late stop of the ended one must not touch it.
  device->StartVoice(3, *clip, Play(true), 1, 0);
  EXPECT_EQ(device->ChannelOf(3), oneShot);
  device->StopVoice(2);
  EXPECT_TRUE(Playing(3));
  device->Update();
  EXPECT_FALSE(device->ChannelOf(2));
  EXPECT_TRUE(Playing(1));
}

TEST_F(SdlMixerDevice, VolumesReachTheChannelAtTheStartAndOnEveryChange) {
  struct Case {
    float start, change;
    int mixerStart, mixerChange;
  };
  const std::vector<Case> cases = {
      {1.0f, 0.5f, 128, 64}, {0.25f, 0.0f, 32, 0}, {0.0f, 1.0f, 0, 128}, {1.5f, -1.0f, 128, 0}};
  auto clip = RampClip("hum", 1.0);
  VoiceId id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    device->StartVoice(id, *clip, Play(true), c.start, 0);
    EXPECT_EQ(Mix_Volume(*device->ChannelOf(id), -1), c.mixerStart);
    device->SetVoiceVolume(id, c.change);
    EXPECT_EQ(Mix_Volume(*device->ChannelOf(id), -1), c.mixerChange);
    // Stopped, so that the next case may land on this channel with its old volume still set.
    device->StopVoice(id++);
  }
}

TEST_F(SdlMixerDevice, MoreVoicesThanChannelsGetMoreChannels) {
  auto clip = RampClip("crowd", 0.5);
  const int voices = SdlMixerAudioDevice::kInitialChannels + 8;
  for (VoiceId id = 1; id <= static_cast<VoiceId>(voices); ++id)
    device->StartVoice(id, *clip, Play(true), 1, 0);
  EXPECT_GE(device->channelCount(), voices);
  for (VoiceId id = 1; id <= static_cast<VoiceId>(voices); ++id) EXPECT_TRUE(Playing(id)) << id;
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SdlMixerDevice, AStartPartWayInPlaysFromThereAndALoopWrapsRoundToItsStart) {
  auto clip = RampClip("ramp", 1.0);
  device->StartVoice(1, *clip, Play(false), 1, 0);
  const Mix_Chunk* whole = ChunkOf(1);
  const auto frameBytes = static_cast<Uint32>(FrameBytes());
  const Uint32 offset = static_cast<Uint32>(device->frequency() / 4) * frameBytes;

  device->StartVoice(2, *clip, Play(false), 1, 0.25);
  const Mix_Chunk* rest = ChunkOf(2);
  ASSERT_EQ(rest->alen, whole->alen - offset);
  EXPECT_EQ(std::memcmp(rest->abuf, whole->abuf + offset, rest->alen), 0);

  device->StartVoice(3, *clip, Play(true), 1, 1.25);
  const Mix_Chunk* rotated = ChunkOf(3);
  ASSERT_EQ(rotated->alen, whole->alen) << "a loop's offset wraps round its length";
  EXPECT_EQ(std::memcmp(rotated->abuf, whole->abuf + offset, whole->alen - offset), 0);
  EXPECT_EQ(std::memcmp(rotated->abuf + (whole->alen - offset), whole->abuf, offset), 0);

  device->StartVoice(4, *clip, Play(false), 1, 1.5);
  EXPECT_FALSE(device->ChannelOf(4)) << "a one-shot past its end has nothing left to play";
}

// A clip made later (as the game's sounds are) is synthesised when the device first starts it and
// sounds exactly as the same samples given up front.
TEST_F(SdlMixerDevice, AClipMadeLaterIsSynthesisedOnItsFirstStartAndSoundsTheSame) {
  const auto eager = RampClip("ramp", 0.5);
  AudioClip later("ramp later", eager->sampleCount(), eager->sampleRate(), 1,
                  [&] { return std::make_shared<const std::vector<float>>(eager->samples()); });
  EXPECT_FALSE(later.synthesised());
  device->StartVoice(1, *eager, Play(false), 1, 0);
  device->StartVoice(2, later, Play(false), 1, 0);
  EXPECT_TRUE(later.synthesised());
  ASSERT_TRUE(device->ChannelOf(2)) << "nothing to play";
  const Mix_Chunk* heard = ChunkOf(2);
  ASSERT_GT(heard->alen, 0u);
  ASSERT_EQ(heard->alen, ChunkOf(1)->alen);
  EXPECT_EQ(std::memcmp(heard->abuf, ChunkOf(1)->abuf, heard->alen), 0);
}

TEST_F(SdlMixerDevice, AClipThatGoesAwayStopsItsVoicesAndLeavesTheCache) {
  auto kept = RampClip("kept", 1.0);
  auto gone = RampClip("gone", 1.0);
  device->StartVoice(1, *kept, Play(true), 1, 0);
  device->StartVoice(2, *gone, Play(true), 1, 0);
  device->StartVoice(3, *gone, Play(false), 1, 0.5);
  const int goneChannel = *device->ChannelOf(2);
  ASSERT_EQ(device->cachedClipCount(), 2);
  gone.reset();
  device->Update();
  EXPECT_FALSE(Mix_Playing(goneChannel));
  EXPECT_FALSE(device->ChannelOf(2));
  EXPECT_FALSE(device->ChannelOf(3));
  EXPECT_EQ(device->cachedClipCount(), 1);
  EXPECT_TRUE(Playing(1));

  // A new clip with another length is converted afresh, whatever address it lands at.
  auto fresh = RampClip("fresh", 0.5);
  device->StartVoice(4, *fresh, Play(false), 1, 0);
  EXPECT_NEAR(static_cast<double>(ChunkOf(4)->alen), device->frequency() * 0.5 * FrameBytes(),
              device->frequency() * 0.01);
}

TEST_F(SdlMixerDevice, AudioSystemMovesSoundingVoicesOverFromWhereTheyHaveGot) {
  device.reset();  // the audio system takes its own
  auto music = RampClip("music", 1.0);
  auto jump = RampClip("jump", 1.0);
  Harness harness;
  AudioSource* source = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    source = &engine.CreateGameObject("speaker").AddComponent<AudioSource>();
    source->clip = music.get();
    source->loop = true;
    source->volume = 0.5f;
  });
  harness.LoadScene(0);
  source->Play();
  source->PlayOneShot(jump.get());
  harness.Step(15);  // a quarter of a second

  AudioSystem& audio = harness.Engine().GetOrAddSystem<AudioSystem>();
  auto mixer = SdlMixerAudioDevice::Create(harness.Engine().log());
  ASSERT_NE(mixer, nullptr);
  SdlMixerAudioDevice& moved = *mixer;
  audio.SetDevice(std::move(mixer));

  // Voice ids are handed out from 1 in play order: the music, then the jump.
  ASSERT_TRUE(moved.ChannelOf(1) && moved.ChannelOf(2));
  const int musicChannel = *moved.ChannelOf(1);
  const int jumpChannel = *moved.ChannelOf(2);
  EXPECT_TRUE(Mix_Playing(musicChannel));
  EXPECT_TRUE(Mix_Playing(jumpChannel));
  EXPECT_EQ(Mix_Volume(musicChannel, -1), 64);
  const Uint32 whole = static_cast<Uint32>(moved.frequency()) * 8u;  // a second of stereo floats
  EXPECT_EQ(Mix_GetChunk(musicChannel)->alen, whole) << "the loop keeps its full length, rotated";
  EXPECT_NEAR(static_cast<double>(Mix_GetChunk(jumpChannel)->alen), whole * 0.75, whole * 0.01)
      << "the one-shot carries on from a quarter in";

  source->volume = 0.25f;
  harness.Step();
  EXPECT_EQ(Mix_Volume(musicChannel, -1), 32);
  source->Stop();
  EXPECT_FALSE(Mix_Playing(musicChannel));
  EXPECT_FALSE(Mix_Playing(jumpChannel));
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
