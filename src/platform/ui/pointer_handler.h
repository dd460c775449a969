#pragma once
// PointerHandler: a widget that takes pointer events from the UI system (buttons, input fields,
// scroll rects, the joystick). An event goes to the nearest handler at or above the graphic that
// was hit: the nearest that takes clicks becomes the pointer's press target, the nearest that
// takes drags its drag target.

#include "platform/core/component.h"
#include "platform/math/vector2.h"

namespace platform {

// One pointer (a finger, or the mouse) as a handler sees it. Positions are window pixels, origin
// at the bottom-left; RectTransform::ScreenToCanvas brings them into canvas units.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  Vector2 pressPosition;
};

class PointerHandler : public Behaviour {
 public:
  virtual bool handlesClicks() const { return false; }
  virtual bool handlesDrags() const { return false; }

  // To both targets, when the pointer goes down on them.
  virtual void OnPointerDown(const PointerEventData&) {}
  // To the drag target, on every move while the pointer is down, before any drag threshold.
  virtual void OnPointerMove(const PointerEventData&) {}
  // To the drag target, once the pointer has moved beyond the drag threshold; from then on the
  // press target gets no click.
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
  // To both targets, when the pointer goes up.
  virtual void OnPointerUp(const PointerEventData&) {}
  // To the press target, when the pointer goes up over it without having dragged.
  virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace platform
