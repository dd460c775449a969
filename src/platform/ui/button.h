#pragma once
// Button: calls its onClick listeners when tapped (down and up on it without dragging away) while
// active, enabled and interactable, and tells the painter how to show it.

#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_event.h"

namespace platform {

enum class ButtonState { Normal, Pressed, Disabled };

// Multiplied into the target graphic's colour in each state.
struct ButtonColors {
  Color normal = Color::white();
  Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button final : public PointerHandler {
 public:
  UiEvent<> onClick;
  // A button that is not interactable still covers what is under it; it just takes no clicks.
  bool interactable = true;
  // The graphic whose colour shows the state; the Graphic on the button's object unless set.
  Ref<Graphic> targetGraphic;
  ButtonColors colors;

  // The screen's primary action (start, continue): Enter and Space press it when no focused button
  // can take them.
  bool isDefault = false;

  // Active, enabled and interactable: a tap would call the listeners.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  // Pressed while a pointer that went down on it is held and has not dragged away.
  ButtonState state() const;
  Color tint() const;

  void Awake() override;
  bool handlesClicks() const override { return true; }
  void OnPointerClick(const PointerEventData&) override;
};

}  // namespace platform
