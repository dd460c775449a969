#pragma once
// RectTransform: the rectangle a UI object occupies, placed by anchors in the rectangle of the
// nearest ancestor RectTransform (its layout parent); the nearest Canvas at or above is the root.
//
// Coordinates: everything is x right, y up. Local values (rect(), anchoredPosition) are in the
// layout parent's units, measured from this object's pivot. Canvas coordinates (canvasRect()) are
// canvas units, which are reference pixels of the 1080 x 1920 design, with the origin at the
// bottom-left corner of the canvas. Screen coordinates (screenRect()) are window pixels with the
// origin at the bottom-left of the window (UiSystem converts to and from top-down).
// The object's Transform contributes only its local scale (x and y, about the pivot, inherited by
// children); its position and rotation play no part in UI layout.

#include "platform/core/component.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace platform {

class Canvas;

class RectTransform final : public Component {
 public:
  // Where a rectangle lies on its canvas: canvas point = origin + scale * local point.
  struct Layout {
    Vector2 origin;                  // the pivot, in canvas units
    Vector2 scale = Vector2::one();  // canvas units per local unit
    Rect local;                      // the rectangle, relative to the pivot

    Rect canvasRect() const;
    Vector2 ToCanvas(Vector2 localPoint) const { return origin + scale * localPoint; }
    // A zero scale maps everything to the pivot.
    Vector2 ToLocal(Vector2 canvasPoint) const;
    Vector2 ToLocalVector(Vector2 canvasVector) const;
  };

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 value) { anchorMin_ = value; }
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 value) { anchorMax_ = value; }
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  // 0-1 within the rect; the point that anchoredPosition places and that scaling keeps still.
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 value) { pivot_ = value; }
  // The pivot's offset from the anchors' reference point (the anchors interpolated by the pivot).
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 value) { anchoredPosition_ = value; }
  // The size beyond the span of the anchors; the plain size when both anchors coincide.
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 value) { sizeDelta_ = value; }
  // Corners relative to their anchors: lower-left corner minus the anchorMin point, and
  // upper-right corner minus the anchorMax point. Setting one keeps the other corner in place.
  Vector2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
  void SetOffsetMin(Vector2 value);
  Vector2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2::one() - pivot_); }
  void SetOffsetMax(Vector2 value);
  // Fills the layout parent exactly: anchors at its corners and no offsets.
  void Stretch();

  // The rectangle in local units relative to the pivot: (-pivot * size, size).
  Rect rect() const { return ComputeLayout().local; }
  Rect canvasRect() const { return ComputeLayout().canvasRect(); }
  // For an overlay canvas: canvasRect() times the canvas's scale factor. A world-space canvas
  // has no screen rect of its own; this then gives canvasRect() unchanged.
  Rect screenRect() const;
  // Canvas units per local unit, from the scales of this object and its layout ancestors.
  Vector2 canvasScale() const { return ComputeLayout().scale; }

  // Moves anchoredPosition so that the pivot lands on the canvas point.
  void SetCanvasPosition(Vector2 canvasPoint);
  // A distance on the canvas in the units of anchoredPosition (the layout parent's units).
  Vector2 CanvasToParentVector(Vector2 canvasVector) const;
  // A window point in this rect's canvas units; the point unchanged without an overlay canvas.
  Vector2 ScreenToCanvas(Vector2 screenPoint) const;

  // The nearest Canvas at or above (the root); null when there is none.
  Canvas* canvas() const;
  // The nearest RectTransform above, unless this one is a root (it has a Canvas, or none above).
  RectTransform* layoutParent() const;

  Layout ComputeLayout() const;
  // As the root of its tree: the canvas's size for a canvas object, sizeDelta for a RectTransform
  // with no layout parent; the lower-left corner at the canvas origin.
  Layout RootLayout() const;
  // Within a parent whose layout is known.
  Layout LayoutIn(const Layout& parent) const;

 private:
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace platform
