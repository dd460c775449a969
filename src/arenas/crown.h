#pragma once
// Crown: the crown's own effect. Its animation ends with the event "OnAnimationEnd", which makes a
// burst of magic where the crown is.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/prefab.h"

class Crown : public platform::Behaviour {
 public:
  platform::Prefab magicFX;

  void OnMessage(std::string_view method) override;
  void OnAnimationEnd();
};
