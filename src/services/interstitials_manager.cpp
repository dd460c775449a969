/*
 * Holds back or passes on requests for an interstitial and turns the ad facade's callbacks into
 * reports. ShowInterstitial hands a request to MaxManager, which calls back into the On...
 * methods, and these report under the placement of the latest request. A paid-out rewarded video
 * blocks requests until AllowInterstitial is called.
 */
#include "services/interstitials_manager.h"

#include "core/game_manager.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "services/analytics_manager.h"
#include "services/appmetrica_analytics.h"
#include "services/max_manager.h"

using namespace platform;

Ref<InterstitialsManager> InterstitialsManager::Instance;

void InterstitialsManager::Awake() {
  if (Instance && Instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
}

void InterstitialsManager::Update() {
  if (Instance.get() != this) return;
  timer += Time::deltaTime();
}

void InterstitialsManager::ShowInterstitial(std::string_view plac) {
  const int sessions = GameManager::Instance ? GameManager::Instance->SessionsCount() : 0;
  // Both limits are strict: at exactly 30 s the request is still refused, and at least two counted
  // sessions are needed.
  if (rewardedVideoWatched || timer <= kSpacing || sessions <= 1) return;
  // Stored before the facade is called, because its availability callback reports this placement
  // during that call.
  placement = std::string(plac);
  if (MaxManager::Instance) MaxManager::Instance->ShowInterstitial();
  // Sent whether or not an ad was ready.
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendEvent("ad_shown_interstitial", true);
  timer = 0;
}

void InterstitialsManager::Report(std::string_view eventName, std::string_view result) {
  if (AppmetricaAnalytics::Instance)
    AppmetricaAnalytics::Instance->SendAdEvent(eventName, "interstitial", placement, result);
}

void InterstitialsManager::OnInterstitialVideoAvailable() {
  Report("video_ads_available", "success");
}

void InterstitialsManager::OnInterstitialVideoNotAvailable() {
  Report("video_ads_available", "not_available");
}

void InterstitialsManager::OnInterstitialVideoStarted() {
  isVideoWasClicked = false;
  Report("video_ads_started", "start");
}

void InterstitialsManager::OnInterstitialVideoClicked() {
  isVideoWasClicked = true;
  Report("video_ads_watch", "clicked");
}

void InterstitialsManager::OnInterstitialVideoWatched() {
  // A clicked one keeps the timer of its request.
  if (isVideoWasClicked) return;
  // Restarts the spacing at the close, so the ad's own length does not count toward it.
  timer = 0;
  Report("video_ads_watch", "watched");
}

void InterstitialsManager::OnRewardedVideoWatched() {
  rewardedVideoWatched = true;
}

void InterstitialsManager::AllowInterstitial() {
  rewardedVideoWatched = false;
}
