#include "platform/render/camera.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace platform {

Camera* Camera::main() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  for (Camera* camera : engine->GetOrAddSystem<Registry<Camera>>().items()) {
    if (camera->CompareTag("MainCamera") && camera->isActiveAndEnabled()) return camera;
  }
  return nullptr;
}

void Camera::OnEnable() { engine().GetOrAddSystem<Registry<Camera>>().Add(*this); }

void Camera::OnDisable() {
  if (auto* cameras = engine().GetSystem<Registry<Camera>>()) cameras->Remove(*this);
}

}  // namespace platform
