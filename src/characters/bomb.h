#pragma once
// Bomb: counts its fuse down, then throws every "Player"-tagged body within its radius away from
// it and is gone.

#include "platform/core/component.h"

class Bomb : public platform::Behaviour {
 public:
  float explosionRadius = 0;
  float explosionStrength = 0;
  float bombTime = 0;

  void Update() override;

 private:
  void Explode();
};
