#pragma once
// Canvas: the root of a UI tree. A screen overlay (the default) is as large as the window and is
// scaled from the 1080 x 1920 reference design; a world-space canvas is a flat sheet placed by
// its Transform (name tags above characters) and takes no taps.

#include "platform/core/component.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas final : public Behaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Canvases draw in ascending sort order (later ones on top); ties go by creation order.
  int sortOrder = 0;
  Vector2 referenceResolution{1080.0f, 1920.0f};
  // How the scale follows the window: 0 matches the width, 1 the height, and values between mix
  // the two logarithmically (0.5 of a window twice as wide and as tall as the reference gives 2).
  float matchWidthOrHeight = 0.0f;

  // Window pixels per canvas unit for the current window size; 1 for a world-space canvas.
  float scaleFactor() const;
  // The canvas's size in canvas units: the window divided by the scale factor for an overlay,
  // the RectTransform's sizeDelta for a world-space canvas.
  Vector2 canvasSize() const;
  bool isOverlay() const { return renderMode == RenderMode::ScreenSpaceOverlay; }
  RectTransform* rectTransform() const;

  // Where a canvas point (canvas units, origin at the lower-left corner) lies in the world, for a
  // world-space canvas: in its Transform's local x-y plane, the RectTransform's pivot at the
  // Transform's position, one canvas unit per local unit.
  Vector3 CanvasToWorld(Vector2 canvasPoint) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
