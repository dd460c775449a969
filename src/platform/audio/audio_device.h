#pragma once
// AudioDevice: what the audio system asks of the sound hardware (start, stop and turn voices up or
// down); NullAudioDevice plays nothing and keeps what it was asked, for headless runs and tests.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

// Names one playing voice; handed out by the audio system, never 0.
using VoiceId = std::uint64_t;

// One play of a clip, as the game asked for it.
struct PlayedClip {
  std::string clip;    // the clip's name
  std::string source;  // the name of the source's game object
  float volume = 1;    // the source's volume times the one-shot scale, 0 to 1; master volume not included
  double time = 0;     // game time of the request
  bool oneShot = false;
  bool loop = false;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts a voice `offsetSeconds` into the clip (not 0 when a voice moves to a new device) at
  // `volume` (0 to 1, master volume included). The clip is only guaranteed during the call: a device
  // that reads it later keeps its own copy, or the clip's life() token to notice its end.
  virtual void StartVoice(VoiceId id, const AudioClip& clip, const PlayedClip& play, float volume,
                          double offsetSeconds) = 0;
  // Stopping a voice that already ended or was never started is harmless.
  virtual void StopVoice(VoiceId id) = 0;
  virtual void SetVoiceVolume(VoiceId id, float volume) = 0;
  // Once a frame, after the audio model has advanced: a chance to feed buffers or recycle channels.
  virtual void Update() {}
};

class NullAudioDevice final : public AudioDevice {
 public:
  void StartVoice(VoiceId id, const AudioClip& clip, const PlayedClip& play, float volume,
                  double offsetSeconds) override;
  void StopVoice(VoiceId id) override { voices_.erase(id); }
  void SetVoiceVolume(VoiceId id, float volume) override;

  // Every voice it was asked to start, oldest first.
  const std::vector<PlayedClip>& played() const { return played_; }
  // Voices started and not yet stopped, with the volume they were last given.
  const std::map<VoiceId, float>& voices() const { return voices_; }

 private:
  std::vector<PlayedClip> played_;
  std::map<VoiceId, float> voices_;
};

}  // namespace platform
