#pragma once
// CameraMatrix: puts its object at the pose the player would have if the player's world transform
// were applied inside the cube's frame, itself inside the sphere's frame.

#include "platform/core/component.h"
#include "platform/core/transform.h"

class CameraMatrix : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> sphere;
  platform::Ref<platform::Transform> cube;
  platform::Ref<platform::Transform> player;

  void Update() override;
};
