#include "scenery/recording_video_helper.h"

#include "platform/core/engine.h"
#include "platform/core/scene_api.h"
#include "platform/ui/input.h"

using namespace platform;

namespace UI {

Ref<RecordingVideoHelper> RecordingVideoHelper::Instance;

void RecordingVideoHelper::Awake() {
  if (Instance) {
    // Put out at once: the copy lives until the end of the next frame and must not act meanwhile.
    gameObject().SetActive(false);
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
}

void RecordingVideoHelper::Start() { input_ = &engine().GetOrAddSystem<Input>(); }

void RecordingVideoHelper::Update() {
  Input& input = *input_;
  if (input.GetKeyDown(KeyCode::Alpha1)) cursorMode = CursorMode::Hidden;
  if (input.GetKeyDown(KeyCode::Alpha2)) cursorMode = CursorMode::Visible;
  const bool wantVisible = cursorMode == CursorMode::Visible;
  if (input.cursorVisible() != wantVisible) input.SetCursorVisible(wantVisible);
}

}  // namespace UI
