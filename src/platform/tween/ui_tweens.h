#pragma once
// Tweens of interface widgets: an image's opacity and a rect's anchored x, the two the panels and
// reward buttons animate.

#include "platform/tween/tween.h"

namespace platform {

class Image;
class RectTransform;

// The image colour's alpha, 0 to 1.
TweenHandle TweenFade(Image& image, float toAlpha, float seconds);
// The rect's anchoredPosition.x, in its parent's units.
TweenHandle TweenAnchoredX(RectTransform& rect, float toX, float seconds);

}  // namespace platform
