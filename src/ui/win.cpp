/*
 * Connects the won-round panel to the events and buttons that drive it, and leaves the shared work
 * to ResultPanel. ON_WIN opens the panel and adds the rank point. The video button only offers the
 * video; the bonus is paid when REWARD_TRIPLED arrives.
 */
#include "ui/win.h"

#include "core/event_manager.h"
#include "core/game_manager.h"
#include "services/advertisement_manager.h"
#include "ui/result_panel.h"

using namespace platform;

void Win::OnEnable() {
  ResultPanel::ListenToButtons(
      continueBtn, x3RewardButton, [this] { OnClickContinue(); }, [this] { X3Reward(); });
  EventManager::Listen(EventKind::ON_WIN, Listener::Of(this, &Win::ShowPanel));
  EventManager::Listen(EventKind::UPDATE_MONEY, Listener::Of(this, &Win::UpdateMoney));
  EventManager::Listen(EventKind::REWARD_TRIPLED, Listener::Of(this, &Win::GiveTrippleReward));
}

void Win::OnDisable() {
  ResultPanel::StopListening(continueBtn, x3RewardButton);
  // Each event listened to in OnEnable needs its counterpart here, or it would go on calling a
  // disabled component.
  EventManager::Unlisten(EventKind::ON_WIN, Listener::Of(this, &Win::ShowPanel));
  EventManager::Unlisten(EventKind::UPDATE_MONEY, Listener::Of(this, &Win::UpdateMoney));
  EventManager::Unlisten(EventKind::REWARD_TRIPLED, Listener::Of(this, &Win::GiveTrippleReward));
}

void Win::ShowPanel() {
  if (crownAnim) crownAnim->SetTrigger("isWin");
  ResultPanel::Show(panel, kReward, moneyText);
  if (GameManager::Instance) GameManager::Instance->AddRank(1);
}

void Win::UpdateMoney() {
  ResultPanel::ShowMoney(moneyText);
}

void Win::X3Reward() {
  ResultPanel::OfferVideo(buttonSfx, &AdvertisementManager::ShowRewardedAdToTrippleReward);
}

void Win::GiveTrippleReward() {
  // Adds 200 to the 100 that ShowPanel gave, 300 for the round.
  ResultPanel::GiveTripleBonus(kTripleBonus, x3RewardButton);
}

void Win::OnClickContinue() {
  ResultPanel::Leave(buttonSfx, "win");
  // Leave runs at once; the reload waits for kReloadDelay.
  Invoke(&Win::Reload, ResultPanel::kReloadDelay);
}

void Win::Reload() {
  ResultPanel::Reload();
}
