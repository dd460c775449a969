#pragma once
// Harness: a headless engine for tests and benchmarks. In-memory settings store, fixed frame time
// (1/60 s unless set), seed 1, a settable UTC clock, a fake application and recording analytics;
// logs are kept, not echoed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/math/vector2.h"
#include "platform/services/analytics.h"
#include "platform/services/application.h"
#include "platform/services/clock.h"
#include "platform/store/settings_store.h"

namespace platform {
class Button;
class RectTransform;
}  // namespace platform

namespace platform::testing {

struct HarnessOptions {
  std::uint64_t seed = 1;
  double frameSeconds = 1.0 / 60.0;
  // A store to share with a later harness, to play a restart; a fresh in-memory one when empty.
  std::shared_ptr<SettingsStore> store = nullptr;
  bool echoLog = false;
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();

  void RegisterScene(int index, SceneBuilder builder) { engine_->RegisterScene(index, std::move(builder)); }
  // Loads at once; returns when the scene is built and woken.
  void LoadScene(int index) { engine_->LoadSceneNow(index); }
  void Step(int frames = 1);
  // Steps whole frames until at least that much game time has passed.
  void StepSeconds(double seconds);
  void SetFrameTime(double seconds) { frameSeconds_ = seconds; }
  double frameTime() const { return frameSeconds_; }

  SettingsStore& Store() { return *store_; }
  std::shared_ptr<SettingsStore> SharedStore() { return store_; }
  ManualClock& Clock() { return *clock_; }
  FakeApplication& App() { return *application_; }
  // Every analytics event sent so far, in order, by service.
  AnalyticsRecorder& Analytics() { return *analytics_; }
  std::vector<std::string> Log() const { return engine_->log().Lines(); }
  platform::Engine& Engine() { return *engine_; }
  // Every clip played so far (the null audio device records them).
  const std::vector<PlayedClip>& PlayedClips();

  // The pointer, delivered at once. Positions are reference-canvas pixels (1080 x 1920, origin
  // bottom-left, y up).
  // Presses the button as a completed tap would, when it is active and interactable.
  void Click(Button& button);
  // A down and up at that point through the full hit test: the topmost widget takes it.
  void Tap(float x, float y);
  void Tap(const RectTransform& target);
  void PointerDown(float x, float y, int pointer = 0);
  void PointerMove(float x, float y, int pointer = 0);
  void PointerUp(float x, float y, int pointer = 0);
  // Every floating joystick reports these axes, as if held, until set again or cleared.
  void SetJoystick(float horizontal, float vertical);
  void ClearJoystick();
  std::uint64_t StateHash() { return engine_->StateHash(); }

 private:
  std::shared_ptr<SettingsStore> store_;
  ManualClock* clock_ = nullptr;
  FakeApplication* application_ = nullptr;
  std::shared_ptr<AnalyticsRecorder> analytics_ = std::make_shared<AnalyticsRecorder>();
  std::unique_ptr<platform::Engine> engine_;
  double frameSeconds_;
};

}  // namespace platform::testing
