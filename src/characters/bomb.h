#pragma once
// Bomb: counts its fuse down, then throws every "Player"-tagged body within its radius away from
// it, shows and sounds its blast, and is gone.

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"

class Bomb : public platform::Behaviour {
 public:
  float explosionRadius = 0;
  float explosionStrength = 0;
  float bombTime = 0;
  // The blast's look and sound, each left out when not set.
  platform::Prefab blastFX;
  platform::Ref<platform::AudioClip> blastSfx;

  void Update() override;

 private:
  void Explode();
};
