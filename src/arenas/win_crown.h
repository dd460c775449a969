#pragma once
// WinCrown: a trigger volume that switches off the player's object when it enters; other
// characters pass through.

#include "platform/core/component.h"

namespace platform {
class Collider;
}

class WinCrown : public platform::Behaviour {
 public:
  void OnTriggerEnter(platform::Collider& other) override;
};
