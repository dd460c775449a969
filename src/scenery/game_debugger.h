#pragma once
// GameDebugger: an on-screen log for debugging on a device, where no console is at hand. Lines
// given to DisplayLog pile up in a label.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class GameDebugger : public platform::Behaviour {
 public:
  static platform::Ref<GameDebugger> instance;

  platform::Ref<platform::Text> debuggerText;
  std::string logText;

  void Awake() override;
  void DisplayLog(std::string_view log);
};
