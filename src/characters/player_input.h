#pragma once
// PlayerInput: copies the on-screen joystick into the player's controller every frame, once the
// round has begun and the joystick has been looked up.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class FloatingJoystick;
}
class PlayerController;

class PlayerInput : public platform::Behaviour {
 public:
  platform::Ref<platform::FloatingJoystick> joystick;
  platform::Ref<PlayerController> controller;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void FindJoystick();
};
