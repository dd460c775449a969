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

  // "mm:ss" for a time left of t seconds: the whole second it is in, plus one ("01:00" at 59.5 s);
  // "00:00" once nothing is left.
  static std::string Format(float t);

 private:
  bool timeUpLogged_ = false;
};
