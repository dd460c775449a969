/*
 * Computes the part of a rect that a sprite covers and the part a linear fill leaves visible, with
 * FilledRect narrowing the result of DrawRect.
 */
#include "platform/ui/image.h"

#include <cmath>

namespace platform {

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

Rect Image::DrawRect(Rect rect) const {
  const Sprite* s = sprite.get();
  // The size checks also keep the divisions below away from a zero height.
  if (!preserveAspect || !s || type == ImageType::Sliced || rect.width <= 0 || rect.height <= 0) return rect;
  const float aspect = s->aspect();
  // A 200 x 100 rect with a square sprite is too wide: the width becomes 100 and x moves by 50.
  if (rect.width / rect.height > aspect) {
    const float width = rect.height * aspect;
    return {rect.x + (rect.width - width) * 0.5f, rect.y, width, rect.height};
  }
  const float height = rect.width / aspect;
  return {rect.x, rect.y + (rect.height - height) * 0.5f, rect.width, height};
}

Rect Image::FilledRect(Rect rect) const {
  Rect r = DrawRect(rect);
  if (type != ImageType::Filled) return r;
  if (fillMethod == FillMethod::Horizontal) {
    const float width = r.width * fillAmount_;
    // Keeps the right edge in place: a width of 100 filled to 0.25 starts at x + 75.
    if (fillOrigin == 1) r.x += r.width - width;
    r.width = width;
  } else if (fillMethod == FillMethod::Vertical) {
    const float height = r.height * fillAmount_;
    if (fillOrigin == 1) r.y += r.height - height;
    r.height = height;
  }
  return r;
}

}  // namespace platform
