/*
 * Lights put themselves in the engine's registry while enabled, and the main light is found by
 * scanning that list.
 */
#include "platform/render/light.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace platform {

Vector3 Light::direction() const { return transform().forward(); }

Light* Light::main() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  for (Light* light : engine->GetOrAddSystem<Registry<Light>>().items()) {
    if (light->isActiveAndEnabled() && light->type == LightType::Directional) return light;
  }
  return nullptr;
}

void Light::OnEnable() { engine().GetOrAddSystem<Registry<Light>>().Add(*this); }

void Light::OnDisable() {
  // Looks the registry up without adding one, since a missing registry holds nothing to remove.
  if (auto* lights = engine().GetSystem<Registry<Light>>()) lights->Remove(*this);
}

}  // namespace platform
