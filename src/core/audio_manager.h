#pragma once
// AudioManager: the game's one sound-effect player, kept across scene loads. Every effect played
// through it honours the player's sound preference.

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class AudioManager : public platform::Behaviour {
 public:
  static platform::Ref<AudioManager> Instance;

  platform::Ref<platform::AudioSource> sfxSource;

  void Awake() override;

  // Plays the clip once over whatever is sounding, at that volume, unless sounds are off.
  void PlaySfx(const platform::Ref<platform::AudioClip>& clip, float volume);
};

// The player's sound preference as the round's GameManager holds it.
bool SoundsAreOn();

// Plays the clip through the game's AudioManager; nothing when there is none (or sounds are off).
void PlaySfx(const platform::Ref<platform::AudioClip>& clip, float volume = 1);
