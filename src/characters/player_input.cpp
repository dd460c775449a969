/*
 * Feeds the joystick to the controller: Start finds the controller on the same object, the
 * GAME_STARTED event triggers the joystick lookup, and Update copies both axes from then on.
 */
#include "characters/player_input.h"

#include "characters/player_controller.h"
#include "core/event_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/ui/floating_joystick.h"

using namespace platform;

void PlayerInput::Start() {
  controller = gameObject().GetComponent<PlayerController>();
}

void PlayerInput::OnEnable() {
  EventManager::Listen(EventKind::GAME_STARTED, Listener::Of(this, &PlayerInput::FindJoystick));
}

void PlayerInput::OnDisable() {
  EventManager::Unlisten(EventKind::GAME_STARTED, Listener::Of(this, &PlayerInput::FindJoystick));
}

void PlayerInput::FindJoystick() {
  joystick = FindObjectOfType<FloatingJoystick>();
}

void PlayerInput::Update() {
  // Skips the frames before the joystick is found, and objects that carry no PlayerController.
  if (!joystick || !controller) return;
  controller->Horizontal = joystick->Horizontal();
  controller->Vertical = joystick->Vertical();
}
