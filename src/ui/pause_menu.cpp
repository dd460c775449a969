#include "ui/pause_menu.h"

#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

using namespace platform;
using State = GameManager::GameState;

void PauseMenu::OnEnable() {
  if (resumeButton) resumeButton->onClick.AddListener([this] { Resume(); });
  if (quitToMenuButton) quitToMenuButton->onClick.AddListener([this] { QuitToMenu(); });
  engine().GetOrAddSystem<UiSystem>().onEscapeWithoutPanel = [self = Ref<PauseMenu>(this)] {
    if (self) self->OnEscape();
  };
}

void PauseMenu::OnDisable() {
  if (resumeButton) resumeButton->onClick.RemoveAllListeners();
  if (quitToMenuButton) quitToMenuButton->onClick.RemoveAllListeners();
  engine().GetOrAddSystem<UiSystem>().onEscapeWithoutPanel = nullptr;
  // Going away mid-pause must not leave the next scene frozen.
  if (paused_) {
    paused_ = false;
    engine().timeState().timeScale = resumeScale_;
  }
}

bool PauseMenu::InRound() const {
  const GameManager* game = GameManager::Instance.get();
  return game && GameManager::InPlay(game->State());
}

void PauseMenu::OnEscape() {
  const GameManager* game = GameManager::Instance.get();
  if (!game) return;
  if (game->State() == State::Menu) {
    if (quitQuestion) quitQuestion->Ask();
  } else if (InRound()) {
    Pause();
  }
}

void PauseMenu::OnApplicationPause(bool pausing) {
  // Coming back stays paused: the player resumes when ready.
  if (pausing) Pause();
}

void PauseMenu::Pause() {
  if (paused_ || !InRound()) return;
  paused_ = true;
  TimeState& time = engine().timeState();
  resumeScale_ = time.timeScale > 0 ? time.timeScale : 1;
  time.timeScale = 0;
  if (panel) panel->SetActive(true);
}

void PauseMenu::Resume() {
  if (!paused_) return;
  paused_ = false;
  engine().timeState().timeScale = resumeScale_;
  if (panel) panel->SetActive(false);
}

void PauseMenu::QuitToMenu() {
  Resume();
  engine().LoadScene(menuScene);
}
