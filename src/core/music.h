#pragma once
// Music: starts the scene's music (the audio source on its own object) when the round begins,
// if sounds are on.

#include "platform/core/component.h"

class Music : public platform::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameStarted();
};
