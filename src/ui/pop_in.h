#pragma once
// PopIn: scales its object from a little under full size up to it, overshooting slightly, whenever
// the object is shown, so that panels and cards arrive with a small bounce.

#include "platform/core/component.h"

class PopIn : public platform::Behaviour {
 public:
  float fromScale = 0.9f;
  float seconds = 0.35f;
  // Real time rather than game time: for a panel shown while the game is paused.
  bool unscaledTime = false;

  void OnEnable() override;
};
