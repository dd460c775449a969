#pragma once
// Preloader: moves on to the scene with the build index it is given, a set delay after it starts
// (the boot scene uses it to hand over to the game).

#include "platform/core/component.h"

class Preloader : public platform::Behaviour {
 public:
  int sceneToLoad = 0;
  float delay = 0;

  void Start() override;
  void LoadScene();
};
