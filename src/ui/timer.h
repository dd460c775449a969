#pragma once
// Timer: the crown chase's countdown clock. It shows the time left as minutes and seconds and,
// once time is up, asks the round to decide (every frame from then on) and logs it once.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class Text;
}

class Timer : public platform::Behaviour {
 public:
  float timeRemaining = 0;
  platform::Ref<platform::Text> timerText;

  void Update() override;

  // "mm:ss" for a time left of t seconds, counted up to the next whole second.
  static std::string Format(float t);

 private:
  bool timeUpLogged_ = false;
};
