// Sound effects through the audio manager, the round music, the HUD's sound bank, and effects.

#include <gtest/gtest.h>

#include <memory>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/fx_manager.h"
#include "core/game_manager.h"
#include "core/music.h"
#include "core/sound_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_api.h"
#include "platform/render/camera.h"
#include "platform/store/memory_settings_store.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;

namespace {

// Drives the sound, music, camera and effect managers through whole scenes and checks what was
// played. The clips are constant-valued stand-alone buffers, told apart by name alone, so a test
// can compare the list of names the harness recorded. Scene builds the managers in two loads, then
// the tests trigger events or start a round, step simulated time and read the list again. Where a
// current volume matters and not just a start, they look at the voices of the null audio device
// instead.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds = 0.2f) {
  return std::make_shared<AudioClip>(name, std::vector<float>(static_cast<std::size_t>(seconds * 44100), 0.1f));
}

// The clips are declared before the harness on purpose: members are destroyed in reverse order, so
// the engine goes first and its components never hold raw pointers to freed clips.
struct Scene {
  std::shared_ptr<AudioClip> pop = Clip("pop");
  std::shared_ptr<AudioClip> song = Clip("song", 30);
  std::shared_ptr<AudioClip> splash = Clip("splash");
  std::shared_ptr<AudioClip> drop = Clip("drop");
  std::shared_ptr<AudioClip> died = Clip("died");
  std::shared_ptr<AudioClip> win = Clip("win");
  std::shared_ptr<AudioClip> start = Clip("start");
  std::shared_ptr<AudioClip> menuSong = Clip("menu song", 30);
  Harness harness;

  // Both switches must be settled at construction, because the scenes are built and started before
  // the constructor returns.
  explicit Scene(bool soundsOn, HarnessOptions options = {}, bool menuMusic = false)
      : harness(std::move(options)) {
    // The stored value reads the other way round from its name: 1 means sounds off, and a missing
    // key leaves them on. It has to be written before the first load so that the managers see it
    // when they start.
    if (!soundsOn) harness.Store().SetInt("SoundsOn", 1);
    // The event and audio managers exist only in this first scene, and the tests go on using them
    // after the second has loaded, so they have to survive the change of scene.
    harness.RegisterScene(0, [this](Engine& engine) {
      engine.CreateGameObject("EventManager").AddComponent<EventManager>();
      GameObject& audio = engine.CreateGameObject("AudioManager");
      audio.AddComponent<AudioManager>().sfxSource = audio.AddComponent<AudioSource>();
    });
    harness.RegisterScene(1, [this, menuMusic](Engine& engine) {
      GameObject& camera = engine.CreateGameObject("Main Camera");
      camera.SetTag("MainCamera");
      // This view angle and the z of -8 below are the starting points that the camera test
      // measures its moves from.
      camera.AddComponent<Camera>().fieldOfView = 75;
      camera.transform().SetPosition({0, 10, -8});
      GameObject& managers = engine.CreateGameObject("GameManager");
      auto& game = managers.AddComponent<GameManager>();
      game.waterDropSfx = drop.get();
      game.diedSfx = died.get();
      game.winSfx = win.get();
      game.platformDissapearSfx = start.get();
      GameObject& music = engine.CreateGameObject("Music");
      auto& source = music.AddComponent<AudioSource>();
      source.clip = song.get();
      source.loop = true;
      // The level the round music must reach after fading in; the menu track's 0.3 is lower, which
      // lets the test tell the two voices apart by volume.
      source.volume = 0.6f;
      auto& tune = music.AddComponent<Music>();
      if (menuMusic) {
        GameObject& menu = engine.CreateGameObject("Menu music");
        menu.transform().SetParent(&music.transform(), false);
        auto& track = menu.AddComponent<AudioSource>();
        track.clip = menuSong.get();
        track.loop = true;
        track.volume = 0.3f;
        // Left unset without menu music, so the same builder also covers a round whose music has
        // nothing to fade from.
        tune.menuTrack = track;
      }
      GameObject& bank = engine.CreateGameObject("SoundManager");
      auto& sounds = bank.AddComponent<SoundManager>();
      sounds.sfxSource = bank.AddComponent<AudioSource>();
      sounds.waterSplash_SFX = splash.get();
      engine.CreateGameObject("FXManager").AddComponent<FXManager>();
    });
    // The order matters: scene 1 relies on the managers that scene 0 creates. The step afterwards
    // lets the new components run their first frame before a test touches them.
    harness.LoadScene(0);
    harness.LoadScene(1);
    harness.Step();
  }

  // Lists the names in the order they were started, one-shots and looping tracks alike, and keeps
  // those that have since stopped.
  std::vector<std::string> Played() {
    std::vector<std::string> names;
    for (const PlayedClip& p : harness.PlayedClips()) names.push_back(p.clip);
    return names;
  }
};

TEST(AudioManager, PlaysEffectsOnlyWhileSoundsAreOnAndLeavesTheVolumeWhenOff) {
  Scene on(true);
  AudioManager::Instance->PlaySfx(on.pop.get(), 0.5f);
  ASSERT_EQ(on.harness.PlayedClips().size(), 1u);
  EXPECT_EQ(on.harness.PlayedClips()[0].clip, "pop");
  EXPECT_FLOAT_EQ(on.harness.PlayedClips()[0].volume, 0.5f);
  EXPECT_TRUE(on.harness.PlayedClips()[0].oneShot);

  Scene off(false);
  // Set to a value other than the 0.3 passed below, so a manager that stored the requested volume
  // before checking the setting would be caught.
  AudioManager::Instance->sfxSource->volume = 0.8f;
  AudioManager::Instance->PlaySfx(off.pop.get(), 0.3f);
  EXPECT_TRUE(off.harness.PlayedClips().empty());
  EXPECT_FLOAT_EQ(AudioManager::Instance->sfxSource->volume, 0.8f);
}

// A later scene may bring its own AudioManager, as this one does; the newcomer has to give way,
// leaving one in the engine and the shared instance unchanged.
TEST(AudioManager, TheFirstOneServesEveryLaterScene) {
  Scene scene(true);
  Ref<AudioManager> first = AudioManager::Instance;
  scene.harness.RegisterScene(2, [](Engine& engine) {
    GameObject& audio = engine.CreateGameObject("AudioManager");
    audio.AddComponent<AudioManager>().sfxSource = audio.AddComponent<AudioSource>();
  });
  scene.harness.LoadScene(2);
  scene.harness.Step();
  EXPECT_EQ(AudioManager::Instance, first);
  EXPECT_EQ(scene.harness.Engine().FindObjectsOfType<AudioManager>().size(), 1u);
}

TEST(Music, StartsWithTheRoundOnlyWhenSoundsAreOn) {
  for (bool soundsOn : {true, false}) {
    Scene scene(soundsOn);
    // Raises the event directly, which skips the countdown that GameStart would run first.
    EventManager::Trigger(EventKind::GAME_STARTED);
    auto* source = scene.harness.Engine().Find("Music")->GetComponent<AudioSource>();
    EXPECT_EQ(source->isPlaying(), soundsOn);
    EXPECT_EQ(scene.Played(), soundsOn ? std::vector<std::string>{"song"} : std::vector<std::string>{});
  }
}

TEST(Music, TheMenuLoopPlaysQuietlyFollowsTheSoundSettingAndFadesIntoTheRoundMusic) {
  Scene scene(true, {}, true);
  // The cast is to a reference, so a different kind of device throws at once and the test cannot
  // go on with a bad pointer.
  auto& device = dynamic_cast<NullAudioDevice&>(scene.harness.Engine().GetOrAddSystem<AudioSystem>().device());
  // No event has been raised yet: the menu track starts by itself once the scene is loaded.
  ASSERT_EQ(scene.Played(), std::vector<std::string>{"menu song"});
  EXPECT_TRUE(scene.harness.PlayedClips()[0].loop);
  EXPECT_FLOAT_EQ(scene.harness.PlayedClips()[0].volume, 0.3f);

  GameManager::Instance->ToggleSound();
  scene.harness.Step();
  EXPECT_TRUE(device.voices().empty()) << "sounds off silences the menu";
  GameManager::Instance->ToggleSound();
  scene.harness.Step();
  // Turning sounds back on starts the track afresh, which is why its name appears twice.
  EXPECT_EQ(scene.Played(), (std::vector<std::string>{"menu song", "menu song"}));
  ASSERT_EQ(device.voices().size(), 1u);
  EXPECT_FLOAT_EQ(device.voices().begin()->second, 0.3f);

  EventManager::Trigger(EventKind::GAME_STARTED);
  // Stops partway through the crossfade; much later and only one voice would be left to look at.
  scene.harness.StepSeconds(0.4);
  ASSERT_EQ(device.voices().size(), 2u) << "a crossfade: both sound for a moment";
  // Relies on the device keeping its voices sorted with the older one first, so begin is the menu
  // track and rbegin the round music.
  const float menuMidway = device.voices().begin()->second, roundMidway = device.voices().rbegin()->second;
  EXPECT_GT(menuMidway, 0.0f);
  EXPECT_LT(menuMidway, 0.3f);
  EXPECT_GT(roundMidway, 0.0f);
  EXPECT_LT(roundMidway, 0.6f);
  // Brings the time since the event to 1.4 s, by which point the fade must be over.
  scene.harness.StepSeconds(1);
  EXPECT_EQ(scene.Played(), (std::vector<std::string>{"menu song", "menu song", "song"}));
  ASSERT_EQ(device.voices().size(), 1u) << "the menu loop has stopped";
  EXPECT_FLOAT_EQ(device.voices().begin()->second, 0.6f) << "the round music at its own level";
}

TEST(Music, WithSoundsOffNeitherTheMenuNorTheRoundPlays) {
  Scene scene(false, {}, true);
  // Time passes both before and after the start, so a track that begins late would be heard as
  // well.
  scene.harness.StepSeconds(1);
  EventManager::Trigger(EventKind::GAME_STARTED);
  scene.harness.StepSeconds(2);
  EXPECT_TRUE(scene.Played().empty());
}

TEST(SoundManager, ItsClipsPlayWhateverTheSoundPreference) {
  Scene scene(false);
  // Plays straight through the bank's own source and not through AudioManager::PlaySfx, so the
  // sound setting is not consulted here.
  SoundManager::instance->sfxSource->PlayOneShot(SoundManager::instance->waterSplash_SFX);
  EXPECT_EQ(scene.Played(), (std::vector<std::string>{"splash"}));
}

TEST(RoundSounds, TheRoundPlaysItsStartDeathAndWinSounds) {
  Scene scene(true);
  GameManager::Instance->GameStart();
  // Long enough for the countdown to finish: "start" sounds on the way and "song" follows once the
  // round begins.
  scene.harness.StepSeconds(4.1);
  EXPECT_EQ(scene.Played(), (std::vector<std::string>{"start", "song"}));
  EventManager::Trigger(EventKind::ON_WIN);
  // Only the water drop is heard at once; the "died" clip comes a second later. The checks at 0.9
  // s and 1.1 s bracket that delay.
  EventManager::Trigger(EventKind::ON_DIED);
  EXPECT_EQ(scene.Played(), (std::vector<std::string>{"start", "song", "win", "drop"}));
  scene.harness.StepSeconds(0.9);
  EXPECT_EQ(scene.Played().size(), 4u) << "the death sting waits a second";
  scene.harness.StepSeconds(0.2);
  EXPECT_EQ(scene.Played(), (std::vector<std::string>{"start", "song", "win", "drop", "died"}));
}

TEST(RoundCamera, TheIntroNarrowsTheViewAndTheWinMovesIn) {
  Scene scene(true);
  Camera& camera = *Camera::main();
  GameManager::Instance->GameStart();
  // Samples the zoom while it is under way, so a view that jumped straight to 60 would fail.
  scene.harness.StepSeconds(1.5);
  EXPECT_LT(camera.fieldOfView, 75);
  EXPECT_GT(camera.fieldOfView, 60);
  scene.harness.StepSeconds(2);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 60);

  scene.harness.StepSeconds(1);
  EventManager::Trigger(EventKind::ON_WIN);
  // Just over a second covers the whole move: the view narrows from 60 to 30 and the camera goes
  // from z -8 to -6.5, that is 1.5 units nearer.
  scene.harness.StepSeconds(1.1);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 30);
  EXPECT_FLOAT_EQ(camera.transform().position().z, -6.5f);
}

// A minimal prefab: its function creates a bare object whose name lets the test find it again.
Prefab Puff() {
  return Prefab{"puff", [](Engine& engine) -> GameObject& { return engine.CreateGameObject("puff"); }};
}

// The effect appears at the origin's position plus the offset, (2, 0, 3) + (0, 1, 0) = (2, 1, 3),
// and has no parent. Destroying the origin therefore must not take the effect with it.
TEST(FXManager, AnEffectStaysWhereItAppearedAndGoesAfterOneAndAHalfSeconds) {
  Scene scene(true);
  GameObject& origin = scene.harness.Engine().CreateGameObject("origin");
  origin.transform().SetPosition({2, 0, 3});
  FXManager::instance->SpawnFX(origin.transform(), {0, 1, 0}, Puff());
  // A Ref turns false once its object is destroyed, so it can be tested after the effect has gone,
  // where a plain pointer would dangle.
  Ref<GameObject> puff = scene.harness.Engine().Find("puff");
  ASSERT_TRUE(puff);
  EXPECT_EQ(puff->transform().position(), (Vector3{2, 1, 3}));
  EXPECT_EQ(puff->transform().parent(), nullptr);
  Destroy(origin);
  // Checks at 1.4 s and 1.6 s bracket the lifetime of 1.5 s without depending on the exact frame.
  scene.harness.StepSeconds(1.4);
  EXPECT_TRUE(puff);
  scene.harness.StepSeconds(0.2);
  EXPECT_FALSE(puff);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
