#pragma once
// AudioSource: a behaviour that plays clips from its object: one main voice (music, a looping hum)
// and any number of overlapping one-shots (clicks, jumps, kicks). Whether it is playing follows the
// clips' lengths in game time, so headless runs and tests see the same thing a player would hear.

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/core/component.h"

namespace platform {

class AudioSystem;

// Which of the player's two volumes scales a source: the music, or every other sound.
enum class AudioGroup { Effects, Music };

class AudioSource : public Behaviour {
 public:
  Ref<AudioClip> clip;       // what Play() plays
  bool loop = false;         // read when Play() is called: a looping main voice plays until Stop()
  float volume = 1;          // 0 to 1; changes reach the voices already playing at the next frame
  bool playOnAwake = false;  // plays each time the source becomes active and enabled
  AudioGroup group = AudioGroup::Effects;

  // Restarts the main voice with `clip`; without a clip it only stops the main voice.
  void Play();
  // Plays over whatever is sounding, at volume times volumeScale; the main voice carries on.
  void PlayOneShot(const Ref<AudioClip>& oneShotClip, float volumeScale = 1);
  // Stops the main voice and the one-shots.
  void Stop();
  // True while a voice of this source is still sounding.
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool CanPlay(const char* call);

  VoiceId mainVoice_ = 0;
};

}  // namespace platform
