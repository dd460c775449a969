/*
 * Cameras enter a per-engine registry while enabled, and the main camera is found by scanning that
 * registry on each call, so nothing is cached here.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/math/mathf.h"

namespace platform {

Camera* Camera::main() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  for (Camera* camera : engine->GetOrAddSystem<Registry<Camera>>().items()) {
    if (camera->CompareTag("MainCamera") && camera->isActiveAndEnabled()) return camera;
  }
  return nullptr;
}

float Camera::VerticalFieldOfView(float aspect) const {
  if (!(aspect > 0) || aspect >= holdWidthBelowAspect) return fieldOfView;
  // With `fieldOfView` 60, `holdWidthBelowAspect` 1 and aspect 0.5, the half height doubles from
  // 0.577 to 1.155, which gives about 98.2 degrees.
  const float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * holdWidthBelowAspect / aspect;
  return 2.0f * std::atan(halfHeight) * Mathf::Rad2Deg;
}

void Camera::OnEnable() { engine().GetOrAddSystem<Registry<Camera>>().Add(*this); }

void Camera::OnDisable() {
  if (auto* cameras = engine().GetSystem<Registry<Camera>>()) cameras->Remove(*this);
}

}  // namespace platform
