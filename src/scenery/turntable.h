#pragma once
// Turntable: turns its object about world Y, so that a prop on show is seen from every side.

#include "platform/core/component.h"

class Turntable : public platform::Behaviour {
 public:
  float degreesPerSecond = 60;

  void Update() override;
};
