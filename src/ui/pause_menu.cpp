#include "ui/pause_menu.h"

#include "core/game_manager.h"
#include "core/prototype_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/ui/input.h"
#include "platform/ui/panel.h"
#include "platform/ui/ui_system.h"
#include "ui/ui_manager.h"

using namespace platform;
using State = GameManager::GameState;

void PauseMenu::OnEnable() {
  if (resumeButton) resumeButton->onClick.AddListener([this] { Resume(); });
  if (quitToMenuButton) quitToMenuButton->onClick.AddListener([this] { QuitToMenu(); });
  if (settingsButton) settingsButton->onClick.AddListener([this] { OpenSettings(); });
  engine().GetOrAddSystem<UiSystem>().onEscapeWithoutPanel = [self = Ref<PauseMenu>(this)] {
    if (self) self->OnEscape();
  };
}

void PauseMenu::OnDisable() {
  if (resumeButton) resumeButton->onClick.RemoveAllListeners();
  if (quitToMenuButton) quitToMenuButton->onClick.RemoveAllListeners();
  if (settingsButton) settingsButton->onClick.RemoveAllListeners();
  engine().GetOrAddSystem<UiSystem>().onEscapeWithoutPanel = nullptr;
  // Going away mid-pause must not leave the next scene frozen or quiet.
  if (paused_) Release();
}

bool PauseMenu::InRound() const {
  switch (flow) {
    case RoundFlow::MenuRound: {
      const GameManager* game = GameManager::Instance.get();
      return game && GameManager::InPlay(game->State());
    }
    case RoundFlow::SinkingFloor: {
      const UIManager* hud = UIManager::instance.get();
      return hud && hud->inGamePanel && hud->inGamePanel->activeSelf() && !hud->isGameEnded();
    }
    case RoundFlow::CrownChase: {
      const PrototypeManager* round = PrototypeManager::instance.get();
      return round && !round->decided();
    }
  }
  return false;
}

bool PauseMenu::OnMenu() const {
  switch (flow) {
    case RoundFlow::MenuRound: {
      const GameManager* game = GameManager::Instance.get();
      return game && game->State() == State::Menu;
    }
    case RoundFlow::SinkingFloor: {
      const UIManager* hud = UIManager::instance.get();
      return hud && hud->startPanel && hud->startPanel->activeInHierarchy() && !InRound() &&
             !hud->isGameEnded();
    }
    case RoundFlow::CrownChase:
      // The chase opens straight into its round: there is no menu to quit from.
      return false;
  }
  return false;
}

void PauseMenu::OnEscape() {
  if (OnMenu()) {
    if (quitQuestion) quitQuestion->Ask();
  } else if (InRound()) {
    Pause();
  }
}

void PauseMenu::Update() {
  // The pad's Start works the pause both ways; Escape's way back is the panel's close button.
  if (engine().GetOrAddSystem<Input>().GetButtonDown(GamepadButton::Start)) {
    if (paused_) {
      // Not from under an ad's overlay: the round would run on behind it.
      const Panel* top = engine().GetOrAddSystem<UiSystem>().TopPanel();
      const GameObject* owner = top ? &top->gameObject() : nullptr;
      if (owner && (owner == panel.get() || owner == settingsPanel.get())) Resume();
    } else if (InRound()) {
      Pause();
    }
  }
  if (!paused_) return;
  // Something that held the time still when the pause began (an ad's overlay) has let go and put
  // back the scale it found: that is the scale to come back to, and the pause still holds.
  TimeState& time = engine().timeState();
  if (time.timeScale > 0) {
    resumeScale_ = time.timeScale;
    time.timeScale = 0;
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
  AudioSystem& audio = engine().GetOrAddSystem<AudioSystem>();
  foundMusicDuck_ = audio.musicDuck();
  audio.SetMusicDuck(foundMusicDuck_ * musicDuck);
  if (panel) panel->SetActive(true);
}

void PauseMenu::Release() {
  paused_ = false;
  engine().timeState().timeScale = resumeScale_;
  engine().GetOrAddSystem<AudioSystem>().SetMusicDuck(foundMusicDuck_);
}

void PauseMenu::Resume() {
  if (!paused_) return;
  Release();
  if (settingsPanel) settingsPanel->SetActive(false);
  if (panel) panel->SetActive(false);
}

void PauseMenu::OpenSettings() {
  if (settingsPanel) settingsPanel->SetActive(true);
}

void PauseMenu::QuitToMenu() {
  Resume();
  engine().LoadScene(menuScene);
}
