/*
 * Answers game code from the current engine's TimeState, looked up afresh at each call, with its
 * doubles narrowed to float. Without an engine the getters read a constant default state, so times
 * are 0 and the scale is 1, and setting the scale does nothing.
 */
#include "platform/core/time.h"

#include "platform/core/engine.h"

namespace platform {

namespace {
const TimeState& State() {
  static const TimeState idle;
  Engine* engine = Engine::Current();
  return engine ? engine->timeState() : idle;
}
}  // namespace

float Time::deltaTime() {
  const TimeState& t = State();
  return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::unscaledDeltaTime() { return static_cast<float>(State().unscaledDeltaTime); }
float Time::fixedDeltaTime() { return static_cast<float>(State().fixedDeltaTime); }
float Time::time() { return static_cast<float>(State().time); }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::timeSinceLevelLoad() { return static_cast<float>(State().timeSinceLevelLoad); }
float Time::timeScale() { return static_cast<float>(State().timeScale); }
std::int64_t Time::frameCount() { return State().frameCount; }

void Time::SetTimeScale(float scale) {
  // A negative scale is stored as 0: -2 becomes 0.
  if (Engine* engine = Engine::Current()) engine->timeState().timeScale = scale < 0 ? 0 : scale;
}

}  // namespace platform
