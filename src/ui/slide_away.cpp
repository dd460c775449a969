/*
 * Runs one tween on the panel's vertical position and, when it completes, hides and resets the
 * panel and unlocks the button.
 */
#include "ui/slide_away.h"

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

using namespace platform;

void SlideAway::Slide() {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  if (button) button->interactable = false;
  const Ref<SlideAway> self = this;
  Tween::Float(
      *rect, [rect] { return rect->anchoredPosition().y; },
      [rect](float y) {
        rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
      },
      -distance, seconds)
      .SetEase(Ease::InBack)
      .OnComplete([self, rect] {
        if (!self) return;
        self->gameObject().SetActive(false);
        // Moved back only after hiding, so the jump is not seen; the panel's resting place has to
        // be the origin.
        rect->SetAnchoredPosition({0, 0});
        if (self->button) self->button->interactable = true;
      });
}
