#pragma once
// PauseMenu: what Escape (or the pad's Start) means in an arena's scene. On the arena's menu it
// asks the quit question; in the countdown or the game it stops the round (time scale 0, the music
// ducked) under a small panel that resumes it, opens the settings or goes back to the menu; on the
// result panels it does nothing. A window that loses focus pauses a running round the same way. A
// panel with a close button (this one, the quit question) takes Escape before it gets here.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "ui/quit_question.h"

class PauseMenu : public platform::Behaviour {
 public:
  // Whose round the pause follows: each arena keeps its round state in its own manager.
  enum class RoundFlow {
    MenuRound,     // GameManager's menu, countdown, game and results (classic, tiles)
    SinkingFloor,  // UIManager's start panel, countdown and game, then the death or win panel (hexagon)
    CrownChase,    // PrototypeManager's round from the first frame to its result (crown)
  };

  // The pause card with its backdrop; hidden until paused. This component stays outside it.
  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::Button> resumeButton;
  platform::Ref<platform::Button> quitToMenuButton;
  // Opens the settings page over the pause card; optional.
  platform::Ref<platform::Button> settingsButton;
  platform::Ref<platform::GameObject> settingsPanel;
  platform::Ref<QuitQuestion> quitQuestion;
  RoundFlow flow = RoundFlow::MenuRound;
  // The build index that "quit to menu" loads: the one the arena's own restart loads, so that the
  // arena opens on its menu or start panel.
  int menuScene = 1;
  // The music's volume while paused, of what it was.
  float musicDuck = 0.3f;

  bool paused() const { return paused_; }
  // Only while a round is counting down or running, and once.
  void Pause();
  void Resume();
  void QuitToMenu();
  void OpenSettings();
  // Escape with no panel up to close.
  void OnEscape();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationPause(bool pausing) override;

 private:
  bool InRound() const;
  bool OnMenu() const;
  void Release();

  bool paused_ = false;
  double resumeScale_ = 1;
  float foundMusicDuck_ = 1;
};
