#pragma once
// QuitQuestion: the "Quit Zumbly?" card the menu's Escape brings up. Yes closes the program through
// the application service; no (or Escape, the card being a panel whose close button is no) puts the
// card away again.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

class QuitQuestion : public platform::Behaviour {
 public:
  // The card with its backdrop; hidden until asked. This component stays outside it.
  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::Button> yesButton;
  platform::Ref<platform::Button> noButton;

  bool asking() const { return panel && panel->activeSelf(); }
  void Ask();
  void Yes();
  void No();

  void OnEnable() override;
  void OnDisable() override;
};
