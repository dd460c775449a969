#pragma once
// DirectionTrigger: a trigger volume that tells whether a hexagon tile (a collider tagged "Hex")
// is in it. The flag is a switch, not a count: leaving one of two overlapping tiles reads free.

#include "platform/core/component.h"

namespace platform {
class Collider;
}

class DirectionTrigger : public platform::Behaviour {
 public:
  bool IsFree = true;

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
};
