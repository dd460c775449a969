#pragma once
// Projectile: a shot that flies straight ahead; a "Bot" it touches is pushed away from it, harder
// the farther apart their centres are, and any touch ends the shot with a hit sound.

#include "platform/core/component.h"

namespace platform {
class Collider;
}

class Projectile : public platform::Behaviour {
 public:
  float force = 0;
  float speed = 0;
  // Fired by the player (its hits count as the player's strikes), not by a bot.
  bool fromPlayer = false;

  void Update() override;
  void OnTriggerEnter(platform::Collider& other) override;
};
