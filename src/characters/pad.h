#pragma once
// Pad: a launch pad. Any rigid body that lands on it or enters it is pushed up and along its own
// facing for one physics step.

#include "platform/core/component.h"

namespace platform {
class Collider;
class GameObject;
struct Collision;
}  // namespace platform

class Pad : public platform::Behaviour {
 public:
  float jumpForce = 0;
  float forwardForce = 0;

  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  void Launch(platform::GameObject& other);
};
