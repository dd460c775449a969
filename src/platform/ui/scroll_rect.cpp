#include "platform/ui/scroll_rect.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {

namespace {
// The canvas shift along one axis that brings content [cMin, cMax] back to cover the view
// [vMin, vMax]; content that is shorter than the view is pinned to the view's `pinMax` end.
float AxisCorrection(float cMin, float cMax, float vMin, float vMax, bool pinMax) {
  if (cMax - cMin <= vMax - vMin) return pinMax ? vMax - cMax : vMin - cMin;
  if (cMin > vMin) return vMin - cMin;
  if (cMax < vMax) return vMax - cMax;
  return 0.0f;
}
}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

Vector2 ScrollRect::normalizedPosition() const {
  const RectTransform* c = content.get();
  const RectTransform* v = View();
  if (!c || !v) return {0.0f, 1.0f};
  const Rect cr = c->canvasRect();
  const Rect vr = v->canvasRect();
  const float roomX = cr.width - vr.width;
  const float roomY = cr.height - vr.height;
  return {roomX > 0 ? Mathf::Clamp01((vr.xMin() - cr.xMin()) / roomX) : 0.0f,
          roomY > 0 ? Mathf::Clamp01((vr.yMin() - cr.yMin()) / roomY) : 1.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  RectTransform* c = content.get();
  const RectTransform* v = View();
  if (!c || !v) {
    engine().log().Error(fmt::format("ScrollRect \"{}\": no content to position", gameObject().name()));
    return;
  }
  const Rect cr = c->canvasRect();
  const Rect vr = v->canvasRect();
  Vector2 shift;  // canvas units
  if (const float roomX = cr.width - vr.width; roomX > 0) {
    shift.x = (vr.xMin() - Mathf::Clamp01(position.x) * roomX) - cr.xMin();
  }
  if (const float roomY = cr.height - vr.height; roomY > 0) {
    shift.y = (vr.yMin() - Mathf::Clamp01(position.y) * roomY) - cr.yMin();
  }
  MoveContentTo(c->anchoredPosition() + c->CanvasToParentVector(shift), true, true);
}

void ScrollRect::ClampContent() {
  if (RectTransform* c = content.get()) MoveContentTo(c->anchoredPosition(), horizontal, vertical);
}

void ScrollRect::MoveContentTo(Vector2 anchoredPosition, bool clampX, bool clampY) {
  RectTransform* c = content.get();
  const RectTransform* v = View();
  if (!c || !v) return;
  const Vector2 before = c->anchoredPosition();
  c->SetAnchoredPosition(anchoredPosition);
  const Rect cr = c->canvasRect();
  const Rect vr = v->canvasRect();
  const Vector2 correction{clampX ? AxisCorrection(cr.xMin(), cr.xMax(), vr.xMin(), vr.xMax(), false) : 0.0f,
                           clampY ? AxisCorrection(cr.yMin(), cr.yMax(), vr.yMin(), vr.yMax(), true) : 0.0f};
  c->SetAnchoredPosition(c->anchoredPosition() + c->CanvasToParentVector(correction));
  if (c->anchoredPosition() != before) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
  RectTransform* c = content.get();
  if (!c) {
    engine().log().Error(fmt::format("ScrollRect \"{}\": no content to drag", gameObject().name()));
    return;
  }
  // A second finger does not take over a drag in progress.
  if (dragging_) return;
  dragging_ = true;
  dragPointer_ = event.pointerId;
  // From where the finger went down rather than where it crossed the drag threshold, so that the
  // content stays under the finger.
  dragStartPointer_ = c->ScreenToCanvas(event.pressPosition);
  dragStartContent_ = c->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& event) {
  RectTransform* c = content.get();
  if (!dragging_ || event.pointerId != dragPointer_ || !c) return;
  Vector2 delta = c->ScreenToCanvas(event.position) - dragStartPointer_;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  // From the drag's start, so that a clamped overshoot gives way again as the finger comes back.
  MoveContentTo(dragStartContent_ + c->CanvasToParentVector(delta), horizontal, vertical);
}

void ScrollRect::OnEndDrag(const PointerEventData& event) {
  if (event.pointerId == dragPointer_) dragging_ = false;
}

}  // namespace platform
