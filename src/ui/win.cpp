#include "ui/win.h"

#include <string>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_manager.h"
#include "core/profile_manager.h"
#include "core/upcoming.h"
#include "platform/core/scene_api.h"

using namespace platform;

namespace {
// The round's scene; reloading it starts the next round from the menu.
constexpr int kRoundScene = 1;
// Time for the click to sound and an interstitial to cover the reload.
constexpr double kReloadDelay = 1;
}  // namespace

void Win::OnEnable() {
  if (continueBtn) continueBtn->onClick.AddListener([this] { OnClickContinue(); });
  if (x3RewardButton) x3RewardButton->onClick.AddListener([this] { X3Reward(); });
  EventManager::Listen(EventKind::ON_WIN, Listener::Of(this, &Win::ShowPanel));
  EventManager::Listen(EventKind::UPDATE_MONEY, Listener::Of(this, &Win::UpdateMoney));
  EventManager::Listen(EventKind::REWARD_TRIPLED, Listener::Of(this, &Win::GiveTrippleReward));
}

void Win::OnDisable() {
  if (continueBtn) continueBtn->onClick.RemoveAllListeners();
  if (x3RewardButton) x3RewardButton->onClick.RemoveAllListeners();
  EventManager::Unlisten(EventKind::ON_WIN, Listener::Of(this, &Win::ShowPanel));
  EventManager::Unlisten(EventKind::UPDATE_MONEY, Listener::Of(this, &Win::UpdateMoney));
  EventManager::Unlisten(EventKind::REWARD_TRIPLED, Listener::Of(this, &Win::GiveTrippleReward));
}

void Win::ShowPanel() {
  if (panel) panel->SetActive(true);
  if (crownAnim) crownAnim->SetTrigger("isWin");
  if (ProfileManager::instance) ProfileManager::instance->AddCash(kReward);
  UpdateMoney();
  if (GameManager::Instance) GameManager::Instance->AddRank(1);
}

void Win::UpdateMoney() {
  if (moneyText && ProfileManager::instance) moneyText->text = std::to_string(ProfileManager::instance->cash);
}

void Win::X3Reward() {
  PlaySfx(buttonSfx);
  upcoming::RequestRewardedVideo("TrippleReward");
}

void Win::GiveTrippleReward() {
  if (ProfileManager::instance) ProfileManager::instance->AddCash(kTripleBonus);
  if (x3RewardButton) x3RewardButton->gameObject().SetActive(false);
}

void Win::OnClickContinue() {
  PlaySfx(buttonSfx);
  upcoming::RequestInterstitial("win");
  Invoke(&Win::Reload, kReloadDelay);
}

void Win::Reload() {
  SceneManager::LoadScene(kRoundScene);
}
