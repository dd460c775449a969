/*
 * Passes the joystick's axes on unchanged; the body reads them in its physics step, so the latest
 * frame's values count.
 */
#include "characters/hexa_player_input.h"

#include "characters/hexa_player_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/ui/floating_joystick.h"

using namespace platform;

void HexaPlayerInput::Start() {
  controller = GetComponent<HexaPlayerController>();
  joystick = FindObjectOfType<FloatingJoystick>();
}

void HexaPlayerInput::Update() {
  // If either is missing, the axes keep their last values.
  if (!joystick || !controller) return;
  controller->Horizontal = joystick->Horizontal();
  controller->Vertical = joystick->Vertical();
}
