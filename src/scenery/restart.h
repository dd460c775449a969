#pragma once
// Restart: what a restart button calls; it starts the game over from the boot scene.

#include "platform/core/component.h"

class Restart : public platform::Behaviour {
 public:
  void RestarGame();
};
