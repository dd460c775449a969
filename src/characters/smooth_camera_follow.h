#pragma once
// SmoothCameraFollow: keeps an object at an offset from a target, in the target's own axes or in
// world axes, and turns it to look at the target or to match the target's rotation.

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/vector3.h"

class SmoothCameraFollow : public platform::Behaviour {
 public:
  enum class OffsetSpace { World = 0, Own = 1 };

  platform::Ref<platform::Transform> target;
  platform::Vector3 offsetPosition = platform::Vector3::zero();
  OffsetSpace offsetPositionSpace = OffsetSpace::Own;
  bool lookAt = true;

  // Places the object once; others may call it to snap the camera without waiting for a frame.
  void Refresh();

  void LateUpdate() override { Refresh(); }
};
