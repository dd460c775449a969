#include "services/attribution_starter.h"

#include "platform/core/scene_api.h"

using namespace platform;

Ref<AttributionStarter> AttributionStarter::Instance;

void AttributionStarter::Awake() {
  if (Instance && Instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
}

void AttributionStarter::Start() {
  // A copy on its way out (it is destroyed at the end of the frame) starts nothing.
  if (Instance.get() != this) return;
  engine().analytics().Attribution().Start(devKey);
}
