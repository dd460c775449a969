#pragma once
// PowerUp: a spinning pickup. The player running into it takes its effect (bots never take
// pickups); it poofs, sounds, asks the manager for a new one somewhere else and goes.

#include "core/constants.h"
#include "platform/core/component.h"

namespace platform {
class Collider;
}

class PowerUp : public platform::Behaviour {
 public:
  // Half a turn a second about its own up axis.
  static constexpr float kSpinDegreesPerSecond = 180;

  Constants::PowerUps powerup = Constants::PowerUps::Shrink;

  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
};
