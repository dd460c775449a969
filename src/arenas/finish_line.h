#pragma once
// FinishLine: the goal of the hidden-path bridge. The player's character entering its trigger
// while the round is on wins the round: it raises ON_WIN on the event bus, once.

#include "platform/core/component.h"

namespace platform {
class Collider;
}

class FinishLine : public platform::Behaviour {
 public:
  bool reached = false;

  void OnTriggerEnter(platform::Collider& other) override;
};
