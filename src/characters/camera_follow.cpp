#include "characters/camera_follow.h"

#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"

using namespace platform;

void CameraFollow::FindTarget() {
  if (GameObject* player = FindWithTag("Player")) target = player->transform();
}

void CameraFollow::Start() {
  // A character handed over before the scene settled may not be the one that plays: look the
  // player up again once everything has spawned.
  Invoke(&CameraFollow::FindTarget, 1);
}

// After Update and the physics steps the character has reached its final position of the frame;
// placing the camera any earlier would draw it one frame behind, which shows as a judder.
void CameraFollow::LateUpdate() {
  if (!target || target->position().y < minTargetHeight) return;
  transform().SetPosition(target->position() + Vector3{xOffset, yOffset, zOffset});
}
