#pragma once
// Cash_Spin: spins a coin about its Y axis at a speed drawn afresh every frame, 200 to 299 degrees
// per second, so that a row of coins never turns in step.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

class Cash_Spin : public platform::Behaviour {
 public:
  void Start() override;
  void Update() override;

 private:
  platform::Transform* _transform = nullptr;  // own transform: lives as long as this component
};
