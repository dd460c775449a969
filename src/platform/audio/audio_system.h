#pragma once
// AudioSystem: the engine's audio model. It owns the device (a NullAudioDevice until the app sets a
// real one), keeps every voice's place in game time, retires voices whose clip has ended, passes
// volume changes on, and records every play for tests and reports.

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine_system.h"
#include "platform/core/object.h"
#include "platform/core/random.h"

namespace platform {

class Engine;

class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  int order() const override { return static_cast<int>(SystemOrder::Audio); }
  void Animate(double deltaTime, double unscaledDeltaTime) override;

  // Moves the sounding voices over to `device`, each from where it has got to; null puts back a
  // NullAudioDevice.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& device() { return *device_; }

  // Scales every voice, for the game's sound setting; 0 to 1.
  void SetMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }
  // Scales every voice on top of the master volume while something covers the game (a full-screen
  // ad); 0 to 1, 1 when nothing does.
  void SetDuck(float volume) { duck_ = volume < 0 ? 0 : volume > 1 ? 1 : volume; }
  float duck() const { return duck_; }
  // The player's volume of one group (the music, the effects), 0 to 1, on top of the master volume.
  void SetGroupVolume(AudioGroup group, float volume);
  float groupVolume(AudioGroup group) const { return groupVolumes_[Slot(group)]; }
  // Scales the music alone while the game is paused; 0 to 1, 1 when it is not. Apart from the duck
  // so that an ad shown over the pause, which sets and restores the duck, leaves it as it was.
  void SetMusicDuck(float volume) { musicDuck_ = volume < 0 ? 0 : volume > 1 ? 1 : volume; }
  float musicDuck() const { return musicDuck_; }

  // Every play since the engine started (or the last ClearPlayedClips), oldest first.
  const std::vector<PlayedClip>& PlayedClips() const { return played_; }
  void ClearPlayedClips() { played_.clear(); }
  // Voices still sounding.
  int voiceCount() const;

  // ---- Used by AudioSource ----
  // Plays the clip, or one of its variants picked at random.
  VoiceId Play(AudioSource& source, AudioClip& clip, float volumeScale, bool loop, bool oneShot);
  void Stop(VoiceId id);
  void StopAll(const AudioSource& source);
  bool IsSounding(const AudioSource& source) const;

 private:
  struct Voice {
    VoiceId id = 0;
    const AudioSource* source = nullptr;
    std::shared_ptr<detail::Life> sourceLife;
    Ref<AudioClip> clip;
    PlayedClip play;
    float volumeScale = 1;
    float sentVolume = 0;
    double startTime = 0;
    double endTime = 0;  // game time; a looping voice has none
  };
  bool Sounding(const Voice& voice) const;
  float VolumeOf(const Voice& voice) const;

  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<Voice> voices_;
  std::vector<PlayedClip> played_;
  // Picks among a clip's variants. Its own generator, not the game's: whether sounds are on must not
  // change the round a seed gives.
  RandomGenerator variation_;
  std::map<const AudioClip*, int> lastTake_;
  static std::size_t Slot(AudioGroup group) { return group == AudioGroup::Music ? 1 : 0; }

  float masterVolume_ = 1;
  float duck_ = 1;
  float musicDuck_ = 1;
  std::array<float, 2> groupVolumes_{1, 1};
  VoiceId nextVoice_ = 1;
};

}  // namespace platform
