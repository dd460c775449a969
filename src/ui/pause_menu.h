#pragma once
// PauseMenu: what Escape means in the round's scene. On the menu it asks the quit question; in the
// countdown or the game it stops the round (time scale 0) under a small panel that resumes it or
// goes back to the menu; on the result panels it does nothing. A window that loses focus pauses a
// running round the same way. A panel with a close button (this one, the quit question) takes
// Escape before it gets here.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "ui/quit_question.h"

class PauseMenu : public platform::Behaviour {
 public:
  // The pause card with its backdrop; hidden until paused. This component stays outside it.
  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::Button> resumeButton;
  platform::Ref<platform::Button> quitToMenuButton;
  platform::Ref<QuitQuestion> quitQuestion;
  // The build index that "quit to menu" loads: the round's own scene, which opens on its menu.
  int menuScene = 1;

  bool paused() const { return paused_; }
  // Only while a round is counting down or running, and once.
  void Pause();
  void Resume();
  void QuitToMenu();
  // Escape with no panel up to close.
  void OnEscape();

  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool pausing) override;

 private:
  bool InRound() const;

  bool paused_ = false;
  double resumeScale_ = 1;
};
