// The ads of the arenas as they are built, over the harness's fake platform: in the hexagon arena
// the third round end brings the session-ad offer, whose video (tapped for, played through) gives
// its skin and keeps the restart free of an interstitial, an ordinary round end's restart shows
// one, and the countdown lifts the block a video set; in the classic arena the menu's start lifts it.

#include <gtest/gtest.h>

#include <string>

#include "core/profile_manager.h"
#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "scenes/arenas.h"
#include "services/interstitials_manager.h"
#include "ui/menu.h"
#include "ui/skins_panel_horizontal.h"
#include "ui/ui_manager.h"
#include "ui/watch_ad_reward.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

void LoadArena(Harness& harness, scenes::Arena arena = scenes::Arena::Hexagon) {
  scenes::RegisterArena(harness.Engine(), arena);
  harness.LoadScene(scenes::kBootScene);
  harness.StepSeconds(scenes::kBootSeconds + 1.1);
  ASSERT_EQ(harness.Engine().activeSceneIndex(), scenes::kArenaScene);
  harness.Ads().CompleteInitialization();
  harness.Ads().CompleteInterstitialLoad();
  harness.Ads().CompleteRewardedLoad();
  harness.StepSeconds(31);  // past the spacing of interstitials
}

void TapButton(Harness& harness, const Ref<Button>& button) {
  harness.Tap(*button->GetComponent<RectTransform>());
}

TEST(HexagonAds, TheThirdRoundEndsOfferIsWatchedForItsSkinAndTheRestartShowsNoInterstitial) {
  Harness harness;
  harness.Store().SetInt("GAME_SESSION", 2);
  harness.Store().SetInt("SessionsCount", 5);
  LoadArena(harness);
  UIManager& hud = *UIManager::instance;
  hud.OnDeath();
  EXPECT_EQ(harness.Store().GetInt("GAME_SESSION"), 0);
  harness.StepSeconds(1.1);
  ASSERT_TRUE(hud.adPanel->activeInHierarchy());
  auto& offer = *hud.adPanel->GetComponent<WatchAdReward>();
  ASSERT_NE(offer.skin, nullptr);
  const int offered = SkinsPanelHorizontal::Instance->GetSkinIndex(offer.skin);

  TapButton(harness, offer.watchBtn);
  ASSERT_EQ(harness.Ads().CountCalls("ShowRewardedAd"), 1);
  harness.Ads().PlayRewarded();
  EXPECT_EQ(harness.Store().GetInt(SkinBoughtKey(offered)), 1);
  EXPECT_EQ(harness.Store().GetInt("CurrentSkinIndex"), offered);
  EXPECT_FALSE(offer.watchBtn->gameObject().activeSelf());
  ASSERT_TRUE(offer.continueBtn->gameObject().activeSelf());

  const int cash = ProfileManager::instance->cash;
  TapButton(harness, offer.continueBtn);
  EXPECT_EQ(harness.Store().GetInt("PLAYER_CASH"), cash + UIManager::kDeathCash);
  EXPECT_EQ(harness.Ads().CountCalls("ShowInterstitial"), 0) << "no interstitial right after a video";
}

TEST(HexagonAds, AnOrdinaryRoundEndsRestartShowsAnInterstitial) {
  Harness harness;
  harness.Store().SetInt("SessionsCount", 5);
  LoadArena(harness);
  UIManager& hud = *UIManager::instance;
  hud.OnDeath();
  harness.StepSeconds(1.1);
  EXPECT_FALSE(hud.adPanel->activeInHierarchy());
  EXPECT_EQ(harness.Store().GetInt("GAME_SESSION"), 1);
  TapButton(harness, hud.restartBtn);
  EXPECT_EQ(harness.Ads().CountCalls("ShowInterstitial"), 1);
  EXPECT_EQ(InterstitialsManager::Instance->placement, "loose");
}

TEST(HexagonAds, TheCountdownLetsTheRoundsEndShowAnInterstitialAgainAfterAVideo) {
  Harness harness;
  LoadArena(harness);
  InterstitialsManager::Instance->OnRewardedVideoWatched();
  TapButton(harness, UIManager::instance->startBtn);
  EXPECT_FALSE(InterstitialsManager::Instance->rewardedVideoWatched);
}

TEST(ClassicAds, TheMenusStartLetsTheRoundsEndShowAnInterstitialAgainAfterAVideo) {
  Harness harness;
  LoadArena(harness, scenes::Arena::Classic);
  InterstitialsManager::Instance->OnRewardedVideoWatched();
  TapButton(harness, FindObjectOfType<Menu>()->startButton);
  EXPECT_FALSE(InterstitialsManager::Instance->rewardedVideoWatched);
}

}  // namespace ZUMBLY_TEST_UNIT
