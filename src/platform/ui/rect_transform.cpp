/*
 * Works out rectangles on demand and caches none, so a changed anchor, size or scale counts at the
 * next read. ComputeLayout climbs to the root through layoutParent, starts with RootLayout and
 * applies LayoutIn once per level on the way down; the rect and scale getters and the canvas
 * conversions build on its result.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace platform {

namespace {
float SafeDivide(float value, float by) {
  return by != 0.0f ? value / by : 0.0f;
}
}  // namespace

Rect RectTransform::Layout::canvasRect() const {
  const Vector2 a = ToCanvas(local.position());
  const Vector2 b = ToCanvas(local.position() + local.size());
  // A negative scale mirrors the rectangle; its corners swap but it stays the same area.
  return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

Vector2 RectTransform::Layout::ToLocal(Vector2 canvasPoint) const {
  return ToLocalVector(canvasPoint - origin);
}

Vector2 RectTransform::Layout::ToLocalVector(Vector2 canvasVector) const {
  return {SafeDivide(canvasVector.x, scale.x), SafeDivide(canvasVector.y, scale.y)};
}

// With pivot 0.5, size 100 and position 0 the offsets are -50 and 50. Setting the minimum to -70
// is a change of -20: the size becomes 120 and the position -10, so the maximum stays 50.
void RectTransform::SetOffsetMin(Vector2 value) {
  const Vector2 change = value - offsetMin();
  sizeDelta_ -= change;
  anchoredPosition_ += change * (Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 change = value - offsetMax();
  sizeDelta_ += change;
  anchoredPosition_ += change * pivot_;
}

void RectTransform::Stretch() {
  anchorMin_ = Vector2::zero();
  anchorMax_ = Vector2::one();
  anchoredPosition_ = Vector2::zero();
  sizeDelta_ = Vector2::zero();
}

Rect RectTransform::screenRect() const {
  const Rect r = canvasRect();
  const Canvas* root = canvas();
  if (!root || !root->isOverlay()) return r;
  const float s = root->scaleFactor();
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Vector2 RectTransform::ScreenToCanvas(Vector2 screenPoint) const {
  const Canvas* root = canvas();
  if (!root || !root->isOverlay()) return screenPoint;
  return screenPoint / root->scaleFactor();
}

void RectTransform::SetCanvasPosition(Vector2 canvasPoint) {
  // The difference is added, because anchoredPosition counts from the anchors while canvasPoint
  // counts from the canvas corner.
  anchoredPosition_ += CanvasToParentVector(canvasPoint - ComputeLayout().origin);
}

Vector2 RectTransform::CanvasToParentVector(Vector2 canvasVector) const {
  const RectTransform* parent = layoutParent();
  if (!parent) return canvasVector;
  return parent->ComputeLayout().ToLocalVector(canvasVector);
}

Canvas* RectTransform::canvas() const {
  return gameObject().GetComponentInParent<Canvas>();
}

RectTransform* RectTransform::layoutParent() const {
  // An object with its own Canvas starts a new tree, even below another canvas. Ancestors without
  // a RectTransform are skipped, and so is their scale.
  if (GetComponent<Canvas>()) return nullptr;
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (auto* rt = t->gameObject().GetComponent<RectTransform>()) return rt;
  }
  return nullptr;
}

RectTransform::Layout RectTransform::ComputeLayout() const {
  std::vector<const RectTransform*> chain{this};
  while (const RectTransform* parent = chain.back()->layoutParent()) chain.push_back(parent);
  Layout layout = chain.back()->RootLayout();
  // The chain runs from this object up to the root, so it is walked backwards, past the root that
  // is already laid out.
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) layout = (*it)->LayoutIn(layout);
  return layout;
}

RectTransform::Layout RectTransform::RootLayout() const {
  const Canvas* own = GetComponent<Canvas>();
  const Vector2 size = own ? own->canvasSize() : sizeDelta_;
  Layout layout;
  layout.local = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  // A canvas 1080 wide with pivot 0.5 gets local x -540 and origin 540, which puts its left edge
  // at 0.
  layout.origin = pivot_ * size;
  return layout;
}

RectTransform::Layout RectTransform::LayoutIn(const Layout& parent) const {
  const Vector2 parentSize = parent.local.size();
  const Vector2 parentMin = parent.local.position();
  const Vector2 anchorMinPoint = parentMin + parentSize * anchorMin_;
  const Vector2 anchorMaxPoint = parentMin + parentSize * anchorMax_;
  // For a parent 1000 wide with local x -500, anchors 0.25 and 0.75, sizeDelta 20, pivot 0.5 and
  // position 10: the anchor points are -250 and 250, the size is 520 and the pivot lies at 10.
  const Vector2 size = (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
  const Vector2 pivotInParent =
      anchorMinPoint + (anchorMaxPoint - anchorMinPoint) * pivot_ + anchoredPosition_;
  const Vector3& s = transform().localScale();
  Layout layout;
  // Only the parent's scale places the pivot; this object's own scale enters below, so scaling it
  // leaves the pivot still.
  layout.origin = parent.ToCanvas(pivotInParent);
  layout.scale = parent.scale * Vector2{s.x, s.y};
  layout.local = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  return layout;
}

}  // namespace platform
