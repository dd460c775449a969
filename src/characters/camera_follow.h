#pragma once
// CameraFollow: keeps the camera at a fixed world offset from the player's character, never turning
// it. (First cut: the full follower replaces it.)

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

class CameraFollow : public platform::Behaviour {
 public:
  float xOffset = -0.56f;
  float yOffset = 4.38f;
  float zOffset = -11.89f;
  platform::Ref<platform::Transform> target;

  void SetTarget(platform::Transform& t) { target = t; }
  void LateUpdate() override {
    if (target) transform().SetPosition(target->position() + platform::Vector3{xOffset, yOffset, zOffset});
  }
};
