#include "platform/render/camera.h"

#include "platform/core/engine.h"

namespace platform {

Camera* Camera::main() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  for (GameObject* object : engine->FindGameObjectsWithTag("MainCamera")) {
    for (Camera* camera : object->GetComponents<Camera>()) {
      if (camera->isActiveAndEnabled()) return camera;
    }
  }
  return nullptr;
}

}  // namespace platform
