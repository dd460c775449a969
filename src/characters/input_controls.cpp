#include "characters/input_controls.h"

#include "characters/controls.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/ui/floating_joystick.h"

using namespace platform;

void InputControls::OnEnable() {
  controller = gameObject().GetComponent<Controls>();
  if (!joystick) joystick = FindObjectOfType<FloatingJoystick>();
}

void InputControls::Update() {
  // The joystick panel is hidden until the round starts, and a hidden joystick is not found: look
  // again each frame until it shows, keeping the axes as they were meanwhile.
  if (!joystick) {
    joystick = FindObjectOfType<FloatingJoystick>();
    return;
  }
  if (!controller) return;
  // The keyboard's A / D and arrows reach the axes through the joystick, as they do in the classic
  // arena's input.
  controller->Horizontal = joystick->Horizontal();
  controller->Vertical = joystick->Vertical();
}
