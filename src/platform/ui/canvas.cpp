/*
 * Works out a canvas's scale, size and world points, and keeps it registered with the UiSystem
 * while it is enabled. Overlay values come from the current screen size on each call, so a resized
 * window needs no refresh here. Awake first ensures a RectTransform and a positive reference
 * resolution for the scaling.
 */
#include "platform/ui/canvas.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {

float Canvas::scaleFactor() const {
  if (!isOverlay()) return 1.0f;
  return UiSystem::ScaleFactorFor(engine().GetOrAddSystem<UiSystem>().screenSize(), referenceResolution,
                                  matchWidthOrHeight);
}

Vector2 Canvas::canvasSize() const {
  if (!isOverlay()) {
    const RectTransform* rt = rectTransform();
    return rt ? rt->sizeDelta() : Vector2::zero();
  }
  return engine().GetOrAddSystem<UiSystem>().screenSize() / scaleFactor();
}

RectTransform* Canvas::rectTransform() const {
  return GetComponent<RectTransform>();
}

Vector3 Canvas::CanvasToWorld(Vector2 canvasPoint) const {
  const RectTransform* rt = rectTransform();
  const Vector2 pivot = rt ? rt->pivot() : Vector2{0.5f, 0.5f};
  // On a 200 x 100 canvas with its pivot at (0.5, 0.5), point (200, 100) becomes local (100, 50).
  const Vector2 local = canvasPoint - canvasSize() * pivot;
  return transform().TransformPoint({local.x, local.y, 0.0f});
}

void Canvas::Awake() {
  if (!rectTransform()) gameObject().AddComponent<RectTransform>();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
    engine().log().Error(
        fmt::format("Canvas \"{}\": reference resolution {} x {} is not positive; using 1080 x 1920",
                    gameObject().name(), referenceResolution.x, referenceResolution.y));
    referenceResolution = {1080.0f, 1920.0f};
  }
}

void Canvas::OnEnable() {
  engine().GetOrAddSystem<UiSystem>().RegisterCanvas(*this);
}

void Canvas::OnDisable() {
  // Looks the system up without adding it, so that switching a canvas off never creates one.
  if (UiSystem* ui = engine().GetSystem<UiSystem>()) ui->UnregisterCanvas(*this);
}

}  // namespace platform
