#pragma once
// Test: swings its object about X like a pendulum, maxRotation degrees either way.

#include "platform/core/component.h"

class Test : public platform::Behaviour {
 public:
  float speed = 2;          // radians of phase per second
  float maxRotation = 45;   // degrees

  void Update() override;
};
