#include "scenery/debug_overlay.h"

#include "platform/core/engine.h"
#include "platform/core/scene_api.h"
#include "platform/ui/input.h"

using namespace platform;

Ref<DebugOverlay> DebugOverlay::Instance;

void DebugOverlay::Awake() {
  if (Instance) {
    // Put out at once: the copy lives until the end of the next frame and must not act meanwhile.
    gameObject().SetActive(false);
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
  if (panel) panel->SetActive(false);
}

void DebugOverlay::Start() { input_ = &engine().GetOrAddSystem<Input>(); }

void DebugOverlay::Update() {
  if (panel && input_->GetKeyDown(KeyCode::F1)) panel->SetActive(!panel->activeSelf());
}
