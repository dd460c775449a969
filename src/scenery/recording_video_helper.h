#pragma once
// UI::RecordingVideoHelper: hides the mouse cursor on key 1 and shows it again on key 2, for
// recording footage of the game without a pointer in the picture. One instance lives for the whole
// run; a copy brought by a reloaded scene destroys itself.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class Input;
}  // namespace platform

namespace UI {

enum class CursorMode { Visible = 0, Hidden = 1 };

class RecordingVideoHelper : public platform::Behaviour {
 public:
  static platform::Ref<RecordingVideoHelper> Instance;

  CursorMode cursorMode = CursorMode::Visible;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  platform::Input* input_ = nullptr;  // the engine's, which outlives every object
};

}  // namespace UI
