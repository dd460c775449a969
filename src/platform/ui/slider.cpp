/*
 * Keeps a value between 0 and 1 and moves the fill and handle anchors to match. Arrow or d-pad
 * presses and pointer positions both end in SetValue, which clamps, re-anchors and only then
 * notifies. One pointer at a time owns the slider, from its press until its release or a disable.
 */
#include "platform/ui/slider.h"

#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"

namespace platform {

void Slider::Awake() {
  Place();
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Mathf::Clamp01(value);
  Place();
}

void Slider::SetValue(float value) {
  const float before = value_;
  SetValueWithoutNotify(value);
  // Compared after clamping, so pushing past an end stays silent: at 1, a request for 1.1 changes
  // nothing.
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::Place() {
  if (RectTransform* fill = fillRect.get()) {
    fill->SetAnchors({0, 0}, {value_, 1});
  }
  if (RectTransform* knob = handleRect.get()) {
    knob->SetAnchors({value_, 0.5f}, {value_, 0.5f});
  }
}

void Slider::Update() {
  Button* knob = focusButton.get();
  if (!knob) return;
  UiSystem& ui = engine().GetOrAddSystem<UiSystem>();
  if (ui.focusedButton() != knob) return;
  const Input& input = engine().GetOrAddSystem<Input>();
  // Left and right pressed in the same frame cancel out. With step 0.1 and value 0.33, right gives
  // Round(4.3) * 0.1 = 0.4.
  int direction = 0;
  if (input.GetKeyDown(KeyCode::LeftArrow) || input.GetButtonDown(GamepadButton::DPadLeft)) --direction;
  if (input.GetKeyDown(KeyCode::RightArrow) || input.GetButtonDown(GamepadButton::DPadRight)) ++direction;
  // Rounded to whole steps, so that a value set by a drag lands on the steps again.
  if (direction != 0 && step > 0) SetValue(Mathf::Round(value_ / step + direction) * step);
}

void Slider::SetFromPointer(const PointerEventData& event) {
  RectTransform* along = track ? track.get() : GetComponent<RectTransform>();
  if (!along) return;
  const Rect rect = along->screenRect();
  if (rect.width <= 0) return;
  SetValue((event.position.x - rect.xMin()) / rect.width);
}

void Slider::OnPointerDown(const PointerEventData& event) {
  // A second finger is ignored while the first holds the slider.
  if (dragPointer_ >= 0) return;
  dragPointer_ = event.pointerId;
  // A tap on the slider puts the keys' focus on it as well.
  if (focusButton) engine().GetOrAddSystem<UiSystem>().SetFocusedButton(focusButton.get());
  SetFromPointer(event);
}

void Slider::OnPointerMove(const PointerEventData& event) {
  if (event.pointerId == dragPointer_) SetFromPointer(event);
}

void Slider::OnDrag(const PointerEventData& event) {
  // UiSystem sends a dragging move to OnPointerMove first, with the same position, so this
  // normally finds the value already set.
  if (event.pointerId == dragPointer_) SetFromPointer(event);
}

void Slider::OnPointerUp(const PointerEventData& event) {
  if (event.pointerId == dragPointer_) dragPointer_ = -1;
}

}  // namespace platform
