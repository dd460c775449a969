#pragma once
// Frame time as game code reads it. Values belong to the running engine; `deltaTime` inside a
// fixed step is the fixed step.

#include <cstdint>

namespace platform {

struct TimeState {
  double time = 0;                // game time since start, scaled
  double deltaTime = 0;           // this frame, scaled
  double unscaledTime = 0;        // real frame time since start
  double unscaledDeltaTime = 0;
  double timeSinceLevelLoad = 0;  // scaled, reset by every scene load
  double fixedDeltaTime = 0.02;
  double maximumDeltaTime = 1.0 / 3.0;
  double timeScale = 1;
  double fixedAccumulator = 0;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup() { return unscaledTime(); }
  static float timeSinceLevelLoad();
  static float timeScale();
  static void SetTimeScale(float scale);
  static std::int64_t frameCount();
};

}  // namespace platform
