#pragma once
// UIManager: the round HUD of the sinking-floor arenas. A start panel (start, skins, daily reward,
// names and the rank ladder), the "3-2-1" countdown that spawns the bots, the in-game panel with the
// bots left and the joystick, and the death or win panel with the player's placement. Restart
// credits the round's coins (100 after a win, 50 after a fall) and reloads scene 0.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/render/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

class UIManager : public platform::Behaviour {
 public:
  static platform::Ref<UIManager> instance;

  static constexpr int kWinCash = 100;
  static constexpr int kDeathCash = 50;
  // The scene every restart loads; its Preloader comes back to the arena.
  static constexpr int kRestartScene = 0;

  platform::Ref<platform::Button> startBtn;
  platform::Ref<platform::Button> restartBtn;
  platform::Ref<platform::Button> continueBtn;
  platform::Ref<platform::Button> skinButton;
  platform::Ref<platform::Button> loseItButton;
  platform::Ref<platform::Button> dailyRewardButton;
  platform::Ref<platform::Button> namesButton;
  platform::Ref<platform::GameObject> joystickPanel;
  platform::Ref<platform::GameObject> startPanel;
  platform::Ref<platform::GameObject> inGamePanel;
  platform::Ref<platform::GameObject> deathPanel;
  platform::Ref<platform::GameObject> winPanel;
  platform::Ref<platform::GameObject> adPanel;
  platform::Ref<platform::GameObject> rank;
  platform::Ref<platform::Text> botCountText;
  int botCount = 0;
  platform::Ref<platform::Text> cashText;
  std::vector<platform::Ref<platform::Text>> placeText;
  platform::Ref<platform::Animator> countDownAnim;
  platform::Ref<platform::Text> playerNameText;
  platform::Ref<platform::Text> playerPlaceholderText;
  std::vector<std::string> names;
  std::string namesFile;  // the names text: one bot name per line
  platform::Ref<platform::Sprite> showNamesSpr;
  platform::Ref<platform::Sprite> hideNamesSpr;
  platform::Ref<platform::AudioClip> buttonSfx;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  void StartCountDown();
  void OnDeath();
  void PlaceCheck();
  void WinCheck();
  void UpdateBotCount();
  void OpenSkinPanel();
  void OpenDailyRewardPanel();
  void ShowSessionAD();
  void ShowSessionADWithDelay(float delay);
  void UpdateCash();
  void RestartGame();
  void ChangeTheme(int val);
  void OnEndEditName(const std::string& typed);
  void ToggleNames();
  void UpdatePlayerName();
  void UpdateNamesSprite();
  void ShowPlayerName();

  // "1ST", "2ND", "3RD", then the number followed by "TH".
  static std::string PlaceText(int place);

  int cashToAdd() const { return cashToAdd_; }
  bool isGameEnded() const { return isGameEnded_; }

 private:
  platform::Routine StartGame();
  void ReloadScene();

  int cashToAdd_ = 0;
  bool isGameEnded_ = false;
};
