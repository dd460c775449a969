#pragma once
// SoundManager: the round HUD's bank of audio sources and clips. Its users play on its sources
// directly, whatever the sound preference.

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class SoundManager : public platform::Behaviour {
 public:
  static platform::Ref<SoundManager> instance;

  platform::Ref<platform::AudioSource> sfxSource;
  platform::Ref<platform::AudioSource> bgmSource;
  platform::Ref<platform::AudioClip> bgm;
  platform::Ref<platform::AudioClip> waterSplash_SFX;
  platform::Ref<platform::AudioClip> countDown_SFX;
  platform::Ref<platform::AudioClip> win_SFX;
  platform::Ref<platform::AudioClip> kick_SFX;
  platform::Ref<platform::AudioClip> pickUp_SFX;
  platform::Ref<platform::AudioClip> grow_SFX;
  platform::Ref<platform::AudioClip> shrink_SFX;
  platform::Ref<platform::AudioClip> hit_SFX;

  void Awake() override;
};
