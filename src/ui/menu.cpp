/*
 * Connects the start screen's buttons to the managers and keeps its labels, sprites and badges in
 * step with them. A click changes state in GameManager or ProfileManager, or triggers an event
 * that opens another panel; the Update methods then read the state back instead of keeping a copy
 * here. Two delayed refreshes fill the screen, one after enabling and one after the first start,
 * and later changes arrive as events. Scene references and managers are checked before use, so a
 * scene may leave some of them out.
 */
#include "ui/menu.h"

#include <string>

#include "characters/player_controller.h"
#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_manager.h"
#include "core/profile_manager.h"
#include "platform/core/scene_api.h"
#include "platform/math/color.h"
#include "platform/ui/image.h"
#include "ui/daily_rewards.h"

using namespace platform;

namespace {

// Long enough for the round's characters to exist and take the stored name.
constexpr double kStartRefreshDelay = 0.5;
// Lets the managers load the stored settings before the labels read them.
constexpr double kEnableRefreshDelay = 0.1;

void ShowSprite(const Ref<Button>& button, const Ref<Sprite>& sprite) {
  // The image is looked up on the button's own object; a button without one keeps its look.
  if (!button) return;
  if (auto* image = button->GetComponent<Image>()) image->sprite = sprite;
}

// Every name tag in the scene shows opaque white when names are on and turns fully transparent
// when they are off. (Flipping each tag instead, as the round HUD does, would hide the player's
// fresh tag at the menu's first refresh while names are on, and the toggle would work backwards.)
void ShowNameTags(bool shown) {
  for (GameObject* tag : FindGameObjectsWithTag("Name")) {
    if (auto* label = tag->GetComponentInChildren<Text>())
      label->color = shown ? Color::white() : Color::clear();
  }
}

}  // namespace

void Menu::Start() {
  if (panel) panel->SetActive(true);
  Invoke(&Menu::RefreshAfterStart, kStartRefreshDelay);
}

void Menu::RefreshAfterStart() {
  ShowPlayerName();
  UpdateNamesSprite();
  UpdateNewSkinBadge();
  // DailyRewards decides in its own Start whether a reward is waiting, so this badge can be right
  // only after that has run; the delay before this refresh leaves time for it.
  UpdateDailyRewardWarningBadge();
}

void Menu::OnEnable() {
  // These handlers are added on every enable and removed in OnDisable. Were they left in place, a
  // second enable would make one click toggle the sound twice and so change nothing.
  if (startButton) startButton->onClick.AddListener([this] { GameStart(); });
  if (toggleSoundButton) toggleSoundButton->onClick.AddListener([this] { ToggleSound(); });
  if (skinsButton) skinsButton->onClick.AddListener([this] { OnClickSkins(); });
  if (hackMoneyButton) hackMoneyButton->onClick.AddListener([this] { HackMoney(); });
  if (namesButton) namesButton->onClick.AddListener([this] { ToggleNames(); });
  if (dailyRewardButton) dailyRewardButton->onClick.AddListener([this] { OpenDailyReward(); });

  EventManager::Listen(EventKind::UPDATE_MONEY, Listener::Of(this, &Menu::UpdateMoney));
  EventManager::Listen(EventKind::CLOSE_SKINS, Listener::Of(this, &Menu::UpdateNewSkinBadge));
  // Claiming clears the reward's availability without an event of its own, so the badge catches up
  // when the daily panel closes.
  EventManager::Listen(EventKind::CLOSE_DAILY_REWARD,
                       Listener::Of(this, &Menu::UpdateDailyRewardWarningBadge));

  Invoke(&Menu::RefreshAfterEnable, kEnableRefreshDelay);
}

void Menu::RefreshAfterEnable() {
  UpdateMoney();
  UpdateSoundSprite();
  UpdatePlayerName();
}

void Menu::OnDisable() {
  for (const Ref<Button>* button :
       {&startButton, &toggleSoundButton, &skinsButton, &hackMoneyButton, &namesButton, &dailyRewardButton}) {
    if (*button) (*button)->onClick.RemoveAllListeners();
  }
  EventManager::Unlisten(EventKind::UPDATE_MONEY, Listener::Of(this, &Menu::UpdateMoney));
  EventManager::Unlisten(EventKind::CLOSE_SKINS, Listener::Of(this, &Menu::UpdateNewSkinBadge));
  EventManager::Unlisten(EventKind::CLOSE_DAILY_REWARD,
                         Listener::Of(this, &Menu::UpdateDailyRewardWarningBadge));
}

void Menu::PlayClick() {
  PlaySfx(buttonSfx);
}

void Menu::GameStart() {
  PlayClick();
  if (GameManager::Instance) GameManager::Instance->GameStart();
  ShowPlayerName();
}

void Menu::ShowPlayerName() {
  if (!GameManager::Instance) return;
  GameObject* player = FindWithTag("Player");
  if (!player) return;
  if (auto* character = player->GetComponent<PlayerController>()) {
    // The name is read from GameManager each time, so whoever changes it must save it there before
    // calling this.
    character->SetName(GameManager::Instance->PlayerName(), false);
  }
}

void Menu::ToggleSound() {
  if (GameManager::Instance) GameManager::Instance->ToggleSound();
  UpdateSoundSprite();
  // After the flip, so that the click is heard only when sounds have just come on.
  PlayClick();
}

void Menu::UpdateSoundSprite() {
  if (!GameManager::Instance) return;
  ShowSprite(toggleSoundButton, GameManager::Instance->SoundsOn() ? soundOnSpr : soundOffSpr);
}

void Menu::ToggleNames() {
  PlayClick();
  if (GameManager::Instance) GameManager::Instance->ToggleNames();
  UpdateNamesSprite();
}

void Menu::UpdateNamesSprite() {
  // Without a GameManager names count as shown, so the button's sprite and the tags still agree.
  const bool namesOn = !GameManager::Instance || GameManager::Instance->NamesOn();
  ShowSprite(namesButton, namesOn ? showNamesSpr : hideNamesSpr);
  ShowNameTags(namesOn);
}

void Menu::UpdateMoney() {
  if (moneyText && ProfileManager::instance) moneyText->text = std::to_string(ProfileManager::instance->cash);
}

void Menu::UpdatePlayerName() {
  if (playerPlaceholderText && GameManager::Instance)
    playerPlaceholderText->text = GameManager::Instance->PlayerName();
}

void Menu::UpdateNewSkinBadge() {
  // The threshold is inclusive: 500 coins show the badge, 499 hide it. Without a ProfileManager
  // the badge is left as it is.
  if (newSkinBadge && ProfileManager::instance)
    newSkinBadge->SetActive(ProfileManager::instance->cash >= kSkinPrice);
}

void Menu::UpdateDailyRewardWarningBadge() {
  // Unlike the skin badge, this one is switched off when its source is absent.
  if (dailyRewardWarningBadge)
    dailyRewardWarningBadge->SetActive(DailyRewards::instance && DailyRewards::instance->IsRewardAvailable());
}

void Menu::OnEndEditName() {
  // A missing text field is treated like an empty one, so the saved name is never replaced by a
  // blank.
  const std::string typed = playerNameText ? playerNameText->text : std::string();
  if (typed.empty()) return;
  // Saved before ShowPlayerName, which takes the name back from GameManager to put it on the
  // character.
  if (GameManager::Instance) GameManager::Instance->SavePlayerName(typed);
  ShowPlayerName();
  PlayClick();
}

void Menu::OnClickSkins() {
  EventManager::Trigger(EventKind::OPEN_SKINS);
}

void Menu::OpenDailyReward() {
  EventManager::Trigger(EventKind::OPEN_DAILY_REWARD);
}

void Menu::HackMoney() {
  if (ProfileManager::instance) ProfileManager::instance->AddCash(kDebugMoney);
}
