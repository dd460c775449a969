#pragma once
// Image: a sprite (or a plain colour when there is none) drawn in its rect, whole, nine-sliced or
// partly filled (timers, progress bars).

#include "platform/core/object.h"
#include "platform/math/rect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace platform {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
 public:
  Ref<Sprite> sprite;
  ImageType type = ImageType::Simple;
  // Simple and filled images keep the sprite's proportions, as large as fits and centred.
  bool preserveAspect = false;

  // For filled images. fillOrigin: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial
  // 0 bottom, 1 right, 2 top, 3 left (where the filled sweep starts).
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0-1 (anything that is not a number counts as 0).
  void SetFillAmount(float amount);

  // The part of `rect` the sprite covers: all of it, or the centred fit when preserveAspect is
  // set on a simple or filled image with a sprite.
  Rect DrawRect(Rect rect) const;
  // The visible part of a horizontal or vertical fill within DrawRect(rect); DrawRect(rect) for
  // the other types and for radial fills (which the painter sweeps by angle).
  Rect FilledRect(Rect rect) const;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace platform
