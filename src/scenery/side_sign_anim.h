#pragma once
// Side_sign_Anim: moves a sign up and down at a steady speed, `height` from end to end, centred on
// `yCenter`; x and z are left alone.

#include "platform/core/component.h"

class Side_sign_Anim : public platform::Behaviour {
 public:
  float height = 10;  // span of the bobbing, world units
  float yCenter = 0;
  float speed = 0.2f;  // ping-pong rate

  void Update() override;
};
