/*
 * Offers a random skin each time the panel is enabled and shows one of two buttons: watch if there
 * is a skin to give, continue if there is none. GET_REWARD_SKIN, not the press on the watch
 * button, leads to GiveReward, which then swaps the two buttons.
 */
#include "ui/watch_ad_reward.h"

#include "characters/mesh_manager.h"
#include "core/event_manager.h"
#include "platform/core/game_object.h"
#include "services/advertisement_manager.h"
#include "ui/skins_panel_horizontal.h"
#include "ui/ui_manager.h"

using namespace platform;

void WatchAdReward::OnEnable() {
  skin = SkinsPanelHorizontal::Instance ? SkinsPanelHorizontal::Instance->RandomSkin() : nullptr;
  if (skinImg && skin) skinImg->sprite = skin->Sprite.get();
  // With every skin owned there is nothing to watch for: the offer only lets the player go on.
  if (watchBtn) watchBtn->gameObject().SetActive(skin != nullptr);
  if (continueBtn) continueBtn->gameObject().SetActive(skin == nullptr);
  // The handlers hold a Ref and test it before each call, instead of capturing a bare this.
  const Ref<WatchAdReward> self(this);
  if (watchBtn)
    watchBtn->onClick.AddListener([self] {
      if (self) self->WatchAd();
    });
  if (continueBtn)
    continueBtn->onClick.AddListener([self] {
      if (self) self->Continue();
    });
  EventManager::Listen(EventKind::GET_REWARD_SKIN, Listener::Of(this, &WatchAdReward::GiveReward));
}

void WatchAdReward::OnDisable() {
  if (watchBtn) watchBtn->onClick.RemoveAllListeners();
  if (continueBtn) continueBtn->onClick.RemoveAllListeners();
  // Built from the same object and method as in OnEnable, so that it matches the listener added
  // there.
  EventManager::Unlisten(EventKind::GET_REWARD_SKIN, Listener::Of(this, &WatchAdReward::GiveReward));
}

void WatchAdReward::WatchAd() {
  if (AdvertisementManager::Instance) AdvertisementManager::Instance->ShowRewardedAdToGetRewardSkin();
}

void WatchAdReward::GiveReward() {
  if (!skin || !SkinsPanelHorizontal::Instance) return;
  if (watchBtn) watchBtn->gameObject().SetActive(false);
  SkinsPanelHorizontal& shop = *SkinsPanelHorizontal::Instance;
  // The skin is recorded as bought before it is put on the character; its index comes from the
  // shop's catalogue.
  shop.OnSkinBought(*skin, SkinsPanelHorizontal::kVideoUnlock);
  if (MeshManager::instance) MeshManager::instance->ApplySkin(shop.GetSkinIndex(skin));
  if (continueBtn) continueBtn->gameObject().SetActive(true);
}

void WatchAdReward::Continue() {
  // RestartGame also credits the coins of the round that has just ended.
  if (UIManager::instance) UIManager::instance->RestartGame();
}
