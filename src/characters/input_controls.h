#pragma once
// InputControls: feeds the on-screen floating joystick (and the keyboard's turn keys, through the
// joystick's axes) into the user's Controls.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class FloatingJoystick;
}
class Controls;

class InputControls : public platform::Behaviour {
 public:
  platform::Ref<platform::FloatingJoystick> joystick;
  platform::Ref<Controls> controller;

  void OnEnable() override;
  void Update() override;
};
