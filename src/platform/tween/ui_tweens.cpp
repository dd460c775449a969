/*
 * Binds one float of a widget to Tween::Float through lambdas that hold the widget by reference,
 * which is why the widget is also the target whose destruction ends the tween.
 */
#include "platform/tween/ui_tweens.h"

#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform {

TweenHandle TweenFade(Image& image, float toAlpha, float seconds) {
  return Tween::Float(
      image, [&image] { return image.color.a; }, [&image](float a) { image.color.a = a; }, toAlpha, seconds);
}

TweenHandle TweenAnchoredX(RectTransform& rect, float toX, float seconds) {
  return Tween::Float(
      rect, [&rect] { return rect.anchoredPosition().x; },
      [&rect](float x) { rect.SetAnchoredPosition({x, rect.anchoredPosition().y}); }, toX, seconds);
}

}  // namespace platform
