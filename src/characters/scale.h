#pragma once
// Scale: a marker on scene objects; its collision handler does nothing.

#include "platform/core/component.h"

class Scale : public platform::Behaviour {
 public:
  void OnCollisionEnter(const platform::Collision& collision) override;
};
