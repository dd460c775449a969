#pragma once
// SlideAway: moves its panel off the bottom of the screen and hides it, then puts it back in place
// for the next time it is shown. The button that set it off takes no second press meanwhile.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

class SlideAway : public platform::Behaviour {
 public:
  platform::Ref<platform::Button> button;
  float distance = 1920;  // reference-canvas units: the height of the screen
  float seconds = 0.35f;

  void Slide();
};
