#pragma once
// Music: the scene's music. The round music (the audio source on Music's own object) starts when the
// round begins, if sounds are on. Before that, a quiet menu loop (menuTrack) plays while sounds are
// on, following the sound setting as the player toggles it; at the round's start it fades out as the
// round music fades in.

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class Music : public platform::Behaviour {
 public:
  // The menu's loop; none leaves the menu silent.
  platform::Ref<platform::AudioSource> menuTrack;
  // How long the menu loop takes to fade out and the round music to fade in.
  float fadeSeconds = 0.8f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnGameStarted();
  void FollowSoundSetting();

  bool roundStarted_ = false;
  float menuVolume_ = 1;
  float roundVolume_ = 1;
};
