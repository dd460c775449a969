#include "platform/render/light.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {

Vector3 Light::direction() const { return transform().forward(); }

Light* Light::main() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  for (Light* light : engine->FindObjectsOfType<Light>()) {
    if (light->isActiveAndEnabled() && light->type == LightType::Directional) return light;
  }
  return nullptr;
}

}  // namespace platform
