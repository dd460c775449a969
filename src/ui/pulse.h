#pragma once
// Pulse: breathes its object's scale a little, so that a badge draws the eye without shouting.

#include "platform/core/component.h"

class Pulse : public platform::Behaviour {
 public:
  float amount = 0.08f;
  float perSecond = 1.2f;

  void Update() override;
};
