#pragma once
// CameraFollow: keeps the camera at a fixed world offset from the player's character without ever
// turning it, so the view keeps the angle the scene placed it at.

#include <limits>

#include "platform/core/component.h"
#include "platform/core/transform.h"

class CameraFollow : public platform::Behaviour {
 public:
  float xOffset = -0.56f;
  float yOffset = 4.38f;
  float zOffset = -11.89f;
  platform::Ref<platform::Transform> target;
  // A target below this height has fallen off the arena: the camera stays where it was and
  // watches it go.
  float minTargetHeight = -std::numeric_limits<float>::infinity();

  void SetTarget(platform::Transform& newTarget) { target = newTarget; }
  void SetTarget(platform::Transform* newTarget) { target = newTarget; }
  // Follows the object tagged "Player"; with none, keeps the current target.
  void FindTarget();

  void Start() override;
  void LateUpdate() override;
};
