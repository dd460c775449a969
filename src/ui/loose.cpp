#include "ui/loose.h"

#include <string>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/profile_manager.h"
#include "core/upcoming.h"
#include "platform/core/scene_api.h"

using namespace platform;

namespace {
// The round's scene; reloading it starts the next round from the menu.
constexpr int kRoundScene = 1;
// Lets the fall and the splash play out before the panel covers them.
constexpr double kShowDelay = 1;
// Time for the click to sound and an interstitial to cover the reload.
constexpr double kReloadDelay = 1;
}  // namespace

void Loose::OnEnable() {
  if (continueBtn) continueBtn->onClick.AddListener([this] { OnClickContinue(); });
  if (x3RewardBtn) x3RewardBtn->onClick.AddListener([this] { OnClickRewardX3(); });
  EventManager::Listen(EventKind::ON_DIED, Listener::Of(this, &Loose::ShowPanelWithDelay));
  EventManager::Listen(EventKind::REWARD_TRIPLED_ON_LOOSE, Listener::Of(this, &Loose::GiveTrippleReward));
  EventManager::Listen(EventKind::UPDATE_MONEY, Listener::Of(this, &Loose::UpdateMoney));
}

void Loose::OnDisable() {
  if (continueBtn) continueBtn->onClick.RemoveAllListeners();
  if (x3RewardBtn) x3RewardBtn->onClick.RemoveAllListeners();
  EventManager::Unlisten(EventKind::ON_DIED, Listener::Of(this, &Loose::ShowPanelWithDelay));
  EventManager::Unlisten(EventKind::REWARD_TRIPLED_ON_LOOSE, Listener::Of(this, &Loose::GiveTrippleReward));
  EventManager::Unlisten(EventKind::UPDATE_MONEY, Listener::Of(this, &Loose::UpdateMoney));
}

void Loose::ShowPanelWithDelay() {
  Invoke(&Loose::ShowPanel, kShowDelay);
}

void Loose::ShowPanel() {
  if (panel) panel->SetActive(true);
  if (x3RewardBtn) x3RewardBtn->gameObject().SetActive(true);
  if (ProfileManager::instance) ProfileManager::instance->AddCash(kReward);
  UpdateMoney();
}

void Loose::UpdateMoney() {
  if (moneyTxt && ProfileManager::instance) moneyTxt->text = std::to_string(ProfileManager::instance->cash);
}

void Loose::OnClickRewardX3() {
  PlaySfx(buttonSfx);
  upcoming::RequestRewardedVideo("TrippleRewardOnLoose");
}

void Loose::GiveTrippleReward() {
  if (ProfileManager::instance) ProfileManager::instance->AddCash(kTripleBonus);
  if (x3RewardBtn) x3RewardBtn->gameObject().SetActive(false);
}

void Loose::OnClickContinue() {
  PlaySfx(buttonSfx);
  upcoming::RequestInterstitial("loose");
  Invoke(&Loose::Reload, kReloadDelay);
}

void Loose::Reload() {
  SceneManager::LoadScene(kRoundScene);
}
