#pragma once
// Menu: the start screen of the menu-driven round. Shows the coin balance and the player's
// editable name, and offers the start button, the sound and name-tag toggles, the skin shop, the
// daily rewards and, when the scene has it, a debug button that adds coins. Badges point at an
// affordable skin (500 coins) and at a waiting daily reward.

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

class Menu : public platform::Behaviour {
 public:
  // A balance that buys a skin; the new-skin badge shows from here on.
  static constexpr int kSkinPrice = 500;
  static constexpr int kDebugMoney = 500;

  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::Button> startButton;
  platform::Ref<platform::Text> moneyText;
  platform::Ref<platform::Button> toggleSoundButton;
  platform::Ref<platform::Sprite> soundOnSpr;
  platform::Ref<platform::Sprite> soundOffSpr;
  platform::Ref<platform::Text> playerNameText;
  platform::Ref<platform::Text> playerPlaceholderText;
  platform::Ref<platform::AudioClip> buttonSfx;
  platform::Ref<platform::Button> skinsButton;
  // Debug only; a scene without it works the same.
  platform::Ref<platform::Button> hackMoneyButton;
  platform::Ref<platform::Button> namesButton;
  platform::Ref<platform::Sprite> showNamesSpr;
  platform::Ref<platform::Sprite> hideNamesSpr;
  platform::Ref<platform::GameObject> newSkinBadge;
  platform::Ref<platform::GameObject> dailyRewardWarningBadge;
  platform::Ref<platform::Button> dailyRewardButton;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Bound to the name input's end of edit: saves what was typed into playerNameText, unless it is
  // empty.
  void OnEndEditName();

 private:
  void RefreshAfterStart();
  void RefreshAfterEnable();
  void GameStart();
  void ShowPlayerName();
  void ToggleSound();
  void UpdateSoundSprite();
  void ToggleNames();
  void UpdateNamesSprite();
  void UpdateMoney();
  void UpdatePlayerName();
  void UpdateNewSkinBadge();
  void UpdateDailyRewardWarningBadge();
  void OnClickSkins();
  void OpenDailyReward();
  void HackMoney();
  void PlayClick();
};
