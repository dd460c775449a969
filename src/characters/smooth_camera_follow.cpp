/*
 * Computes the follower's position from the target and the offset, then its rotation; without a
 * target it logs a warning and stays put.
 */
#include "characters/smooth_camera_follow.h"

#include "platform/core/scene_api.h"

using namespace platform;

void SmoothCameraFollow::Refresh() {
  if (!target) {
    Debug::LogWarning("Missing target ref !");
    return;
  }
  const Transform& followed = *target;
  const Vector3 position = offsetPositionSpace == OffsetSpace::Own ? followed.TransformPoint(offsetPosition)
                                                                   : followed.position() + offsetPosition;
  // Moved before turning, because LookAt aims from where the object stands.
  transform().SetPosition(position);
  if (lookAt) {
    transform().LookAt(followed.position(), Vector3::up());
  } else {
    transform().SetRotation(followed.rotation());
  }
}
