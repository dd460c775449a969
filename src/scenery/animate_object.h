#pragma once
// AnimateObject: turns a prop about its own Z axis and bobs its own object between the prop's
// starting height and two ranges above it, starting at the bottom.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/math/vector3.h"

class AnimateObject : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> Obj;
  bool rotate = false;
  float rotateSpeed = 0;  // degrees per second about Obj's local Z
  bool move = false;
  float moveSpeed = 0;  // bobbing cycles per second
  float range = 0;      // half the bobbing height, world units
  float timer = 0;      // bobbing phase, radians, kept in (0, 2 pi]
  platform::Vector3 positionOrigin;

  void Start() override;
  void Update() override;

 private:
  void RotateObject();
  void MoveObject();
};
