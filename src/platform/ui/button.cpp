#include "platform/ui/button.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace platform {

ButtonState Button::state() const {
  if (!IsInteractable()) return ButtonState::Disabled;
  const UiSystem* ui = engine().GetSystem<UiSystem>();
  return ui && ui->IsPressed(*this) ? ButtonState::Pressed : ButtonState::Normal;
}

Color Button::tint() const {
  switch (state()) {
    case ButtonState::Pressed:
      return colors.pressed;
    case ButtonState::Disabled:
      return colors.disabled;
    case ButtonState::Normal:
      break;
  }
  return colors.normal;
}

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  // Focused before the listeners run, so that a listener may move the focus on (to a panel it opens).
  if (UiSystem* ui = engine().GetSystem<UiSystem>()) ui->SetFocusedButton(this);
  onClick.Invoke();
}

}  // namespace platform
