#pragma once
// AttributionStarter: starts the install-attribution service once per run with the build's
// developer key (a scene setting, never written to the log). The game sends it no events.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

class AttributionStarter : public platform::Behaviour {
 public:
  static platform::Ref<AttributionStarter> Instance;
  std::string devKey;

  void Awake() override;
  void Start() override;
};
