#pragma once
// HexaPlayerInput: copies the on-screen joystick into the crown-chase player's body every frame.
// The joystick is looked up once, at start; one made later is never picked up.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class FloatingJoystick;
}
class HexaPlayerController;

class HexaPlayerInput : public platform::Behaviour {
 public:
  platform::Ref<platform::FloatingJoystick> joystick;
  platform::Ref<HexaPlayerController> controller;

  void Start() override;
  void Update() override;
};
