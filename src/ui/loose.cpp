/*
 * Connects the lost round's events and buttons to the shared ResultPanel functions, supplying this
 * panel's amounts and delays. ON_DIED leads to the panel after a delay. The triple button only
 * offers a video; the bonus is given when REWARD_TRIPLED_ON_LOOSE arrives.
 */
#include "ui/loose.h"

#include "core/event_manager.h"
#include "services/advertisement_manager.h"
#include "ui/result_panel.h"

using namespace platform;

namespace {
// Lets the fall and the splash play out before the panel covers them.
constexpr double kShowDelay = 1;
}  // namespace

void Loose::OnEnable() {
  // The handlers capture this, so OnDisable has to remove them along with the event listeners.
  ResultPanel::ListenToButtons(
      continueBtn, x3RewardBtn, [this] { OnClickContinue(); }, [this] { OnClickRewardX3(); });
  EventManager::Listen(EventKind::ON_DIED, Listener::Of(this, &Loose::ShowPanelWithDelay));
  EventManager::Listen(EventKind::REWARD_TRIPLED_ON_LOOSE, Listener::Of(this, &Loose::GiveTrippleReward));
  EventManager::Listen(EventKind::UPDATE_MONEY, Listener::Of(this, &Loose::UpdateMoney));
}

void Loose::OnDisable() {
  ResultPanel::StopListening(continueBtn, x3RewardBtn);
  EventManager::Unlisten(EventKind::ON_DIED, Listener::Of(this, &Loose::ShowPanelWithDelay));
  EventManager::Unlisten(EventKind::REWARD_TRIPLED_ON_LOOSE, Listener::Of(this, &Loose::GiveTrippleReward));
  EventManager::Unlisten(EventKind::UPDATE_MONEY, Listener::Of(this, &Loose::UpdateMoney));
}

void Loose::ShowPanelWithDelay() {
  Invoke(&Loose::ShowPanel, kShowDelay);
}

void Loose::ShowPanel() {
  if (x3RewardBtn) x3RewardBtn->gameObject().SetActive(true);
  ResultPanel::Show(panel, kReward, moneyTxt);
}

void Loose::UpdateMoney() {
  ResultPanel::ShowMoney(moneyTxt);
}

void Loose::OnClickRewardX3() {
  ResultPanel::OfferVideo(buttonSfx, &AdvertisementManager::ShowRewardedAdToTrippleLooseReward);
}

void Loose::GiveTrippleReward() {
  // The bonus is 100 rather than 150, because it comes on top of the 50 already credited: 50 + 100
  // is three times the reward.
  ResultPanel::GiveTripleBonus(kTripleBonus, x3RewardBtn);
}

void Loose::OnClickContinue() {
  ResultPanel::Leave(buttonSfx, "loose");
  Invoke(&Loose::Reload, ResultPanel::kReloadDelay);
}

void Loose::Reload() {
  ResultPanel::Reload();
}
