#pragma once
// DebugOverlay: shows and hides the debug panel (the restart button and the on-screen log) on F1,
// together with the engine's frame-cost readout on the same key. One overlay lives for the whole
// run; a copy brought by a reloaded scene destroys itself.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace platform {
class Input;
}  // namespace platform

class DebugOverlay : public platform::Behaviour {
 public:
  static platform::Ref<DebugOverlay> Instance;

  platform::Ref<platform::GameObject> panel;  // hidden until the first F1

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  platform::Input* input_ = nullptr;  // the engine's, which outlives every object
};
