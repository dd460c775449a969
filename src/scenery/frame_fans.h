#pragma once
// Frame_fans: turns a fan's blades about their Z axis at a speed drawn afresh every frame, 200 to
// 499 degrees per second, so that the fan flutters as if in a gusty wind.

#include "platform/core/component.h"
#include "platform/core/transform.h"

class Frame_fans : public platform::Behaviour {
 public:
  void Start() override;
  void Update() override;

 private:
  platform::Transform* _transform = nullptr;  // own transform: lives as long as this component
};
