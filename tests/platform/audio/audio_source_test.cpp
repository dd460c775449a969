// Audio sources over game time: Play, PlayOneShot, Stop, isPlaying, what stops a source, the
// recorded plays and volumes, and moving voices to another device.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// Makes a silent mono clip at 1000 samples a second, one per millisecond, so 0.5 s gives 500 zero
// samples. The tests look at timing and volumes, not at the sound.
std::shared_ptr<AudioClip> ClipOf(std::string name, double seconds) {
  return std::make_shared<AudioClip>(std::move(name),
                                     std::vector<float>(static_cast<std::size_t>(seconds * 1000)), 1000);
}

// A speaker under a stand, with a half-second clip and a fifth-of-a-second one.
struct Scene {
  Harness harness;
  // The Scene owns the clips, while the source receives bare pointers to them. Declared after the
  // harness, they are destroyed before it, so a source still playing at the end of a test outlives
  // its clip.
  std::shared_ptr<AudioClip> half = ClipOf("half", 0.5);
  std::shared_ptr<AudioClip> blip = ClipOf("blip", 0.2);
  GameObject* stand = nullptr;
  AudioSource* source = nullptr;

  explicit Scene(bool playOnAwake = false) {
    // The builder captures this and fills in stand and source, so both are null until the scene
    // has been loaded.
    harness.RegisterScene(0, [this, playOnAwake](Engine& engine) {
      stand = &engine.CreateGameObject("stand");
      GameObject& speaker = engine.CreateGameObject("speaker");
      speaker.transform().SetParent(&stand->transform());
      source = &speaker.AddComponent<AudioSource>();
      source->clip = half.get();
      // Clip and flag are set after AddComponent and still take effect, so playing on awake has to
      // happen later than the component's creation.
      source->playOnAwake = playOnAwake;
    });
    harness.LoadScene(0);
  }
  AudioSystem& audio() { return harness.Engine().GetOrAddSystem<AudioSystem>(); }
  // The cast to a reference throws std::bad_cast while another kind of device is installed, so
  // this may be called only when the null device is in place.
  NullAudioDevice& device() { return dynamic_cast<NullAudioDevice&>(audio().device()); }
  const std::vector<PlayedClip>& played() { return audio().PlayedClips(); }
};

TEST(AudioSourcePlay, AClipPlaysForItsLengthInGameTime) {
  Scene s;
  // Frames last 1/60 s, so six of them put the start at 0.1 s and the recorded time can be told
  // from zero.
  s.harness.Step(6);
  s.source->Play();
  EXPECT_TRUE(s.source->isPlaying());
  // The half-second clip lasts 30 frames: it still plays after 29 and is over after one more.
  s.harness.Step(29);
  EXPECT_TRUE(s.source->isPlaying());
  s.harness.Step(1);
  EXPECT_FALSE(s.source->isPlaying()) << "0.5 s of game time after Play";
  EXPECT_TRUE(s.device().voices().empty()) << "the device is told the voice is over";

  ASSERT_EQ(s.played().size(), 1u);
  const PlayedClip& play = s.played()[0];
  EXPECT_EQ(play.clip, "half");
  EXPECT_EQ(play.source, "speaker");
  EXPECT_NEAR(play.time, 0.1, 1e-9);
  EXPECT_FALSE(play.oneShot);
  EXPECT_FALSE(play.loop);
  EXPECT_EQ(play.volume, 1);
}

TEST(AudioSourcePlay, GameTimeStandsStillWhilePaused) {
  Scene s;
  s.source->Play();
  s.harness.Engine().timeState().timeScale = 0;
  // Two seconds of frames at time scale 0 would outlast the clip four times over, yet they add
  // nothing to its playing time.
  s.harness.StepSeconds(2);
  EXPECT_TRUE(s.source->isPlaying());
  s.harness.Engine().timeState().timeScale = 0.5;
  // At half speed a frame adds 1/120 s of game time, so the clip needs 60 frames instead of 30: 59
  // leave it playing and the next one ends it.
  s.harness.Step(59);
  EXPECT_TRUE(s.source->isPlaying());
  s.harness.Step(1);
  EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioSourcePlay, ALoopingVoicePlaysUntilStopped) {
  Scene s;
  s.source->loop = true;
  s.source->Play();
  // Ten passes of the half-second clip, which still count as one play in the record.
  s.harness.StepSeconds(5);
  EXPECT_TRUE(s.source->isPlaying());
  ASSERT_EQ(s.played().size(), 1u);
  EXPECT_TRUE(s.played()[0].loop);
  s.source->Stop();
  EXPECT_FALSE(s.source->isPlaying());
  EXPECT_TRUE(s.device().voices().empty());
}

TEST(AudioSourcePlay, PlayAgainRestartsTheMainVoice) {
  Scene s;
  s.source->Play();
  s.harness.Step(18);  // 0.3 s in
  s.source->Play();
  EXPECT_EQ(s.device().voices().size(), 1u) << "the first voice was stopped";
  // Had the second Play not started the clip over, the voice would have ended 12 frames after it,
  // at 30 in total. Playing on after 29 more shows that it began again.
  s.harness.Step(29);
  EXPECT_TRUE(s.source->isPlaying());
  s.harness.Step(1);
  EXPECT_FALSE(s.source->isPlaying());
  // The record keeps both calls, even though the first voice was cut short.
  EXPECT_EQ(s.played().size(), 2u);
}

TEST(AudioSourceOneShots, OverlapEachOtherAndTheMainVoice) {
  Scene s;
  s.source->loop = true;
  s.source->Play();
  s.source->PlayOneShot(s.blip.get());
  s.harness.Step(6);
  s.source->PlayOneShot(s.blip.get(), 0.5f);
  // The looping main voice and two one-shots. The first blip, started at 0 s, has 0.1 s left when
  // the second begins.
  EXPECT_EQ(s.device().voices().size(), 3u);

  ASSERT_EQ(s.played().size(), 3u);
  EXPECT_TRUE(s.played()[1].oneShot);
  EXPECT_TRUE(s.played()[2].oneShot);
  EXPECT_EQ(s.played()[2].clip, "blip");
  EXPECT_EQ(s.played()[2].volume, 0.5f);

  // The first blip ends at 0.2 s and the second at 0.3 s, which is frame 6 + 12 = 18.
  s.harness.Step(12);  // both one-shots over (0.2 s after the second)
  EXPECT_EQ(s.device().voices().size(), 1u);
  EXPECT_TRUE(s.source->isPlaying()) << "the looping main voice carries on";

  s.source->Stop();
  // The main voice is stopped and looping switched off before the next one-shot, so that isPlaying
  // has just that one-shot to go by.
  s.source->loop = false;
  s.source->PlayOneShot(s.blip.get());
  EXPECT_TRUE(s.source->isPlaying()) << "a one-shot alone counts as playing";
  s.harness.Step(12);
  EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioSourceOneShots, StopEndsTheOneShotsToo) {
  Scene s;
  s.source->PlayOneShot(s.half.get());
  s.source->PlayOneShot(s.blip.get());
  s.source->Stop();
  EXPECT_FALSE(s.source->isPlaying());
  EXPECT_TRUE(s.device().voices().empty());
}

TEST(AudioSourceStops, WhenDisabledDeactivatedOrDestroyed) {
  // One way to silence a source. The check differs by the last field, because a destroyed source
  // may no longer be asked whether it plays.
  struct Case {
    std::string name;
    std::function<void(Scene&)> silence;
    bool takesAFrame;  // destruction happens at the end of the frame
  };
  const std::vector<Case> cases = {
      {"disabled", [](Scene& s) { s.source->SetEnabled(false); }, false},
      {"object deactivated", [](Scene& s) { s.source->gameObject().SetActive(false); }, false},
      {"parent deactivated", [](Scene& s) { s.stand->SetActive(false); }, false},
      {"destroyed", [](Scene& s) { Destroy(s.source->gameObject()); }, true},
      {"component destroyed", [](Scene& s) { Destroy(*s.source); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    // Neither voice can run out during the test: the main one loops, and the blip lasts 12 frames
    // where at most one is stepped.
    s.source->loop = true;
    s.source->Play();
    s.source->PlayOneShot(s.blip.get());
    // Read only in the cases that leave the source alive. After a destruction the device and the
    // audio system are asked instead.
    AudioSource* source = s.source;
    c.silence(s);
    if (c.takesAFrame) {
      s.harness.Step();
    } else {
      EXPECT_FALSE(source->isPlaying());
    }
    EXPECT_TRUE(s.device().voices().empty());
    // The system keeps its own count of voices besides the device's list, and the two have to
    // agree that nothing is left.
    EXPECT_EQ(s.audio().voiceCount(), 0);
  }
}

TEST(AudioSourceStops, ASilencedSourceRefusesToPlay) {
  Scene s;
  s.source->SetEnabled(false);
  s.source->Play();
  s.source->PlayOneShot(s.blip.get());
  EXPECT_TRUE(s.played().empty());
  // Play and PlayOneShot are each refused with a log line, hence two, and neither gets into the
  // record of plays.
  EXPECT_EQ(s.harness.Engine().log().Count("the source is disabled or its object inactive"), 2u);
}

TEST(AudioSourceClips, ANullClipPlaysNothingAndStopsTheMainVoice) {
  Scene s;
  s.source->Play();
  s.source->clip = nullptr;
  // Play with no clip still stops the main voice that was running, but adds no record. The null
  // one-shot adds none either, so the count stays at 1.
  s.source->Play();
  s.source->PlayOneShot(nullptr);
  EXPECT_FALSE(s.source->isPlaying());
  EXPECT_EQ(s.played().size(), 1u);
  EXPECT_TRUE(s.device().voices().empty());
}

TEST(AudioSourceClips, AClipFreedWhilePlayingEndsItsVoice) {
  Scene s;
  s.source->loop = true;
  s.source->Play();
  // Drops the last owner, so the clip is destroyed while its voice loops. The source reports
  // silence at once, and the device hears of it in the next frame.
  s.half.reset();
  EXPECT_FALSE(s.source->isPlaying());
  s.harness.Step();
  EXPECT_TRUE(s.device().voices().empty());
}

TEST(AudioSourceAwake, PlayOnAwakeDecidesWhetherTheSourceStartsWithItsObject) {
  for (bool playOnAwake : {true, false}) {
    SCOPED_TRACE(playOnAwake);
    Scene s(playOnAwake);
    EXPECT_EQ(s.source->isPlaying(), playOnAwake);
    EXPECT_EQ(s.played().size(), playOnAwake ? 1u : 0u);
    if (!playOnAwake) continue;
    // A full second outlasts the half-second clip, so the first play is over by itself and the
    // playing seen below must come from the new activation.
    s.harness.StepSeconds(1);
    s.source->gameObject().SetActive(false);
    s.source->gameObject().SetActive(true);
    EXPECT_TRUE(s.source->isPlaying()) << "each activation plays it again";
    EXPECT_EQ(s.played().size(), 2u);
  }
}

TEST(AudioVolume, SourceOneShotAndMasterVolumesMultiply) {
  Scene s;
  s.source->volume = 0.5f;
  s.audio().SetMasterVolume(0.5f);
  s.source->PlayOneShot(s.half.get(), 0.5f);
  ASSERT_EQ(s.played().size(), 1u);
  // Source volume 0.5 times one-shot volume 0.5 gives 0.25. The master volume is left out of the
  // record and halves the device's figure to 0.125.
  EXPECT_FLOAT_EQ(s.played()[0].volume, 0.25f) << "the record keeps the game's volume";
  ASSERT_EQ(s.device().voices().size(), 1u);
  EXPECT_FLOAT_EQ(s.device().voices().begin()->second, 0.125f) << "the device hears the master volume too";

  s.source->volume = 1;
  // The new source volume reaches the device when a frame is stepped: 1 × 0.5 × 0.5 = 0.25.
  s.harness.Step();
  EXPECT_FLOAT_EQ(s.device().voices().begin()->second, 0.25f) << "a volume change reaches a playing voice";

  s.audio().SetMasterVolume(2);
  // A master volume of 2 is refused with a log line, and the earlier 0.5 stays in force.
  EXPECT_EQ(s.audio().masterVolume(), 0.5f);
  EXPECT_EQ(s.harness.Engine().log().Count("SetMasterVolume"), 1u);
}

TEST(AudioDevices, AVoiceMovesToANewDeviceFromWhereItHadGot) {
  Scene s;
  s.source->loop = true;
  s.source->Play();
  // Those 42 frames make 0.7 s, and 0.7 - 0.5 = 0.2 s is the offset the new device must be given.
  s.harness.Step(42);  // 0.7 s: 0.2 s into the second pass of the loop

  struct Start {
    std::string clip;
    double offset;
  };
  // Records which clip each voice starts with and at what offset, and ignores stops and volumes.
  class WatchingDevice final : public AudioDevice {
   public:
    // Points to the test's own list, since the audio system takes ownership of the device. The
    // list must outlive the device, which is replaced before the test ends.
    std::vector<Start>* starts;
    explicit WatchingDevice(std::vector<Start>* s) : starts(s) {}
    void StartVoice(VoiceId, const AudioClip& clip, const PlayedClip&, float, double offset) override {
      starts->push_back({clip.name(), offset});
    }
    void StopVoice(VoiceId) override {}
    void SetVoiceVolume(VoiceId, float) override {}
  };
  std::vector<Start> starts;
  s.audio().SetDevice(std::make_unique<WatchingDevice>(&starts));
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].clip, "half");
  EXPECT_NEAR(starts[0].offset, 0.2, 1e-6);
  EXPECT_EQ(s.played().size(), 1u) << "moving a voice is not a new play";

  // Passing null installs a NullAudioDevice instead of leaving none, and the looping voice moves
  // across once more.
  s.audio().SetDevice(nullptr);
  EXPECT_NE(dynamic_cast<NullAudioDevice*>(&s.audio().device()), nullptr);
  EXPECT_EQ(s.device().voices().size(), 1u);
}

// The player's two volumes and the pause's duck each reach only their own group's voices, already
// playing ones included, on top of the master volume and an ad's duck.
TEST(AudioGroups, EachVolumeScalesOnlyItsGroupAndThePauseDucksOnlyTheMusic) {
  Harness harness;
  const std::shared_ptr<AudioClip> loop = ClipOf("loop", 1);
  AudioSource* music = nullptr;
  AudioSource* effects = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    music = &engine.CreateGameObject("music").AddComponent<AudioSource>();
    music->group = AudioGroup::Music;
    // The group is left at its default, which the effects cases below show to be Effects.
    effects = &engine.CreateGameObject("effects").AddComponent<AudioSource>();
    for (AudioSource* source : {music, effects}) {
      source->clip = loop.get();
      source->loop = true;
      source->volume = 0.5f;
    }
  });
  harness.LoadScene(0);
  music->Play();
  effects->Play();
  AudioSystem& audio = harness.Engine().GetOrAddSystem<AudioSystem>();
  auto& device = dynamic_cast<NullAudioDevice&>(audio.device());
  struct Case {
    const char* name;
    std::function<void()> set;
    float music;
    float effects;
  };
  // The settings pile up from case to case, so the order matters. Music: 0.5 × 0.4 = 0.2, halved
  // by the pause to 0.1 and by the ad to 0.05. Effects: 0.5 × 0.6 = 0.3, untouched by the pause,
  // then halved by the ad to 0.15. The refused 1.5 changes nothing.
  const std::vector<Case> cases = {
      {"music at 40%", [&] { audio.SetGroupVolume(AudioGroup::Music, 0.4f); }, 0.2f, 0.5f},
      {"effects at 60%", [&] { audio.SetGroupVolume(AudioGroup::Effects, 0.6f); }, 0.2f, 0.3f},
      {"paused", [&] { audio.SetMusicDuck(0.5f); }, 0.1f, 0.3f},
      {"an ad over it", [&] { audio.SetDuck(0.5f); }, 0.05f, 0.15f},
      {"out of range is refused", [&] { audio.SetGroupVolume(AudioGroup::Effects, 1.5f); }, 0.05f, 0.15f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    // The volumes are read after a frame, by which time the change has reached the voices already
    // playing.
    harness.Step();
    ASSERT_EQ(device.voices().size(), 2u);
    // Voices in the order the sources played.
    EXPECT_FLOAT_EQ(device.voices().begin()->second, c.music);
    EXPECT_FLOAT_EQ(std::next(device.voices().begin())->second, c.effects);
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
