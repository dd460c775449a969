/*
 * Builds an engine on controllable services and drives it by hand for tests. The constructor hands
 * the engine a view of the settings store, a manual clock, a fake application and recording
 * analytics, while keeping its own access to each so that a test can set or inspect them. Time
 * passes for the engine when Step is called, and input goes straight to the UI system.
 */
#include "platform/testing/harness.h"

#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/store/memory_settings_store.h"
#include "platform/ui/ui_system.h"

namespace platform::testing {

namespace {
// Lets several harnesses in one test share a store, as two runs of the game share a disk.
class SharedStoreView final : public SettingsStore {
 public:
  // The store must not be null: the forwarding methods dereference it unchecked.
  explicit SharedStoreView(std::shared_ptr<SettingsStore> store) : store_(std::move(store)) {}
  int GetInt(std::string_view key, int defaultValue) override { return store_->GetInt(key, defaultValue); }
  void SetInt(std::string_view key, int value) override { store_->SetInt(key, value); }
  std::string GetString(std::string_view key, std::string_view defaultValue) override {
    return store_->GetString(key, defaultValue);
  }
  void SetString(std::string_view key, std::string_view value) override { store_->SetString(key, value); }
  bool HasKey(std::string_view key) override { return store_->HasKey(key); }
  void DeleteKey(std::string_view key) override { store_->DeleteKey(key); }
  std::vector<StoredEntry> Entries() override { return store_->Entries(); }
  // Frame brackets are forwarded too, so a shared store that batches its writes between them still
  // does so.
  void BeginFrame() override { store_->BeginFrame(); }
  void EndFrame() override { store_->EndFrame(); }

 private:
  std::shared_ptr<SettingsStore> store_;
};
}  // namespace

Harness::Harness(HarnessOptions options)
    : store_(options.store ? options.store : std::make_shared<MemorySettingsStore>()),
      frameSeconds_(options.frameSeconds) {
  EngineServices services;
  // The engine takes sole ownership of its store, so it gets a thin view; the real one stays
  // shared with this harness and perhaps a later one.
  services.store = std::make_unique<SharedStoreView>(store_);
  auto clock = std::make_unique<ManualClock>();
  // The raw pointer is taken before the move, which empties the unique_ptr. The same goes for
  // application_ below.
  clock_ = clock.get();
  services.clock = std::move(clock);
  auto application = std::make_unique<FakeApplication>();
  application_ = application.get();
  services.application = std::move(application);
  services.analytics = MakeRecordingAnalytics(analytics_);
  engine_ = std::make_unique<platform::Engine>(std::move(services), options.seed, options.echoLog);
}

// Members go in reverse order of declaration, so the engine is destroyed before the harness lets
// go of the recorder and the store.
Harness::~Harness() = default;

// A count of zero or less does nothing.
void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Step(frameSeconds_);
}

// Rounds up to whole frames: at 1/60 s, 0.01 s is 0.6 of a frame and runs one. The tiny
// subtraction keeps a quotient such as 30.000000000000004 from becoming 31 frames. The frame time
// must not be zero, as it is the divisor.
void Harness::StepSeconds(double seconds) {
  // Counted in frames, so that a time scale of 0 cannot make it spin forever.
  const int frames = static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-9));
  Step(frames);
}

// GetOrAddSystem creates the audio system if nothing has used it yet, so asking early is allowed.
// The input methods below rely on the same for the UI system.
const std::vector<PlayedClip>& Harness::PlayedClips() { return engine_->GetOrAddSystem<AudioSystem>().PlayedClips(); }

void Harness::Click(Button& button) { engine_->GetOrAddSystem<UiSystem>().Click(button); }
void Harness::Tap(float x, float y) { engine_->GetOrAddSystem<UiSystem>().Tap({x, y}); }
void Harness::Tap(const RectTransform& target) { engine_->GetOrAddSystem<UiSystem>().Tap(target); }
void Harness::PointerDown(float x, float y, int pointer) {
  engine_->GetOrAddSystem<UiSystem>().PointerDown({x, y}, pointer);
}
void Harness::PointerMove(float x, float y, int pointer) {
  engine_->GetOrAddSystem<UiSystem>().PointerMove({x, y}, pointer);
}
void Harness::PointerUp(float x, float y, int pointer) { engine_->GetOrAddSystem<UiSystem>().PointerUp({x, y}, pointer); }
void Harness::SetJoystick(float horizontal, float vertical) {
  engine_->GetOrAddSystem<UiSystem>().SetJoystick(horizontal, vertical);
}
void Harness::ClearJoystick() { engine_->GetOrAddSystem<UiSystem>().ClearJoystick(); }

}  // namespace platform::testing
