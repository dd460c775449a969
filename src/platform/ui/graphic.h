#pragma once
// Graphic: something a canvas draws in its RectTransform's rect (an image, a text). Graphics draw
// in hierarchy order, children over parents and later siblings over earlier ones, and the topmost
// raycast target under a pointer is what the pointer hits.

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace platform {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
 public:
  // Tint and opacity; the alpha multiplies the picture's own.
  Color color = Color::white();
  // Whether pointers hit this graphic. A hit graphic hides everything under it from that pointer,
  // even when nothing at or above it takes the event, and even when it is fully transparent.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The nearest Canvas at or above; null when there is none.
  Canvas* canvas() const;

  // A graphic always has a rect: one is added if the builder left it out.
  void Awake() override;
};

}  // namespace platform
