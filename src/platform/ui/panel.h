#pragma once
// Panel: marks an object as a panel that Escape can close. Escape clicks the close button of the
// topmost active panel that has one, as a tap on that button would; while a panel is the topmost,
// the keys' focus stays among its buttons and starts on its default one.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {

class Button;

class Panel final : public Behaviour {
 public:
  // The button whose click closes this panel; a panel without one is passed over by Escape.
  Ref<Button> closeButton;
};

}  // namespace platform
