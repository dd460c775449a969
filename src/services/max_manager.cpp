/*
 * Drives the ad platform for three formats and passes its callbacks on. OnEnable subscribes to the
 * SDK's initialisation, Start sets the key and initialises, and the callback then sets up
 * interstitials, rewarded ads and the banner. From there each full-screen format runs in a loop:
 * load, show when asked, and load again once the ad is hidden or fails to show. Interstitial
 * callbacks go to InterstitialsManager, rewarded ones mostly to AdvertisementManager, and banner
 * ones straight to AppmetricaAnalytics.
 */
#include "services/max_manager.h"

#include <fmt/format.h>

#include "core/event_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_api.h"
#include "services/advertisement_manager.h"
#include "services/appmetrica_analytics.h"
#include "services/interstitials_manager.h"

using namespace platform;

Ref<MaxManager> MaxManager::Instance;

namespace {
InterstitialsManager* Pacer() {
  return InterstitialsManager::Instance.get();
}
AdvertisementManager* Videos() {
  return AdvertisementManager::Instance.get();
}
}  // namespace

void MaxManager::Awake() {
  if (Instance && Instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
}

AdPlatform& MaxManager::Ads() {
  return engine().ads();
}

void MaxManager::OnEnable() {
  // A non-zero handle means the subscription is already in place, so enabling twice does not set
  // the formats up twice. A second copy is not live and stays out.
  if (!IsLive() || initialized_) return;
  // The callback holds a Ref instead of a bare this, so a call that arrives after the manager is
  // destroyed finds it empty and returns.
  initialized_ = Ads().Subscribe(AdCallback::SdkInitialized, [self = Ref<MaxManager>(this)](const AdEvent&) {
    if (!self) return;
    self->InitializeInterstitialAds();
    self->InitializeRewardedAds();
    self->InitializeBannerAds();
  });
}

void MaxManager::OnDisable() {
  if (!initialized_) return;
  Ads().Unsubscribe(initialized_);
  // Back to 0, or the next OnEnable would take the old handle for a live one and not subscribe
  // again.
  initialized_ = 0;
}

void MaxManager::OnDestroy() {
  // The format callbacks outlast a disable and are released here, unlike the initialisation one,
  // which OnDisable drops.
  for (AdSubscription s : subscriptions_) Ads().Unsubscribe(s);
  subscriptions_.clear();
}

void MaxManager::Start() {
  // When the platform is already initialised, the key, the initialisation and the delayed banner
  // are all skipped.
  if (!IsLive() || Ads().IsInitialized()) return;
  Ads().SetSdkKey(sdkKey);
  // The key has to be set first, and the subscription from OnEnable has to exist by now for the
  // initialisation callback to reach this manager.
  Ads().Initialize();
  // The delay runs from here and does not wait for the initialisation callback, which is what
  // creates the banner.
  Invoke(&MaxManager::ShowBanner, kBannerDelay);
}

void MaxManager::Subscribe(AdCallback callback, void (MaxManager::*handler)(const AdEvent&)) {
  // Keeps the handle for OnDestroy and binds the member function to a Ref, so a late callback on a
  // destroyed manager does nothing.
  subscriptions_.push_back(
      Ads().Subscribe(callback, [self = Ref<MaxManager>(this), handler](const AdEvent& e) {
        if (self) (self.get()->*handler)(e);
      }));
}

// ---------------------------------------------------------------- interstitials

void MaxManager::InitializeInterstitialAds() {
  // The method is public and also runs on the initialisation callback; without the flag a second
  // call would double the handlers and so every report. The load below is still requested each
  // time.
  if (!interstitialsSubscribed_) {
    interstitialsSubscribed_ = true;
    Subscribe(AdCallback::InterstitialLoaded, &MaxManager::Ignore);
    Subscribe(AdCallback::InterstitialLoadFailed, &MaxManager::OnInterstitialLoadFailed);
    Subscribe(AdCallback::InterstitialDisplayFailed, &MaxManager::OnInterstitialDisplayFailed);
    Subscribe(AdCallback::InterstitialDisplayed, &MaxManager::OnInterstitialDisplayed);
    Subscribe(AdCallback::InterstitialClicked, &MaxManager::OnInterstitialClicked);
    Subscribe(AdCallback::InterstitialHidden, &MaxManager::OnInterstitialHidden);
  }
  LoadInterstitial();
}

void MaxManager::LoadInterstitial() {
  Ads().LoadInterstitial(interstitialAdUnitId);
}

bool MaxManager::IsInterstitialReady() {
  return Ads().IsInterstitialReady(interstitialAdUnitId);
}

void MaxManager::ShowInterstitial() {
  if (IsInterstitialReady()) {
    // Availability is reported before the ad is shown, so this report precedes the started one.
    if (Pacer()) Pacer()->OnInterstitialVideoAvailable();
    Ads().ShowInterstitial(interstitialAdUnitId);
  } else {
    if (Pacer()) Pacer()->OnInterstitialVideoNotAvailable();
    // Asks for an ad for a later request; the present one is not shown when the load completes.
    LoadInterstitial();
  }
}

void MaxManager::OnInterstitialLoadFailed(const AdEvent& event) {
  engine().log().Info(fmt::format("MaxManager: the interstitial failed to load ({} {}); trying again in {} s",
                                  event.errorCode, event.errorMessage, kRetryDelay));
  // The delay is the same after each failure, and the retry goes on for as long as loads keep
  // failing.
  Invoke(&MaxManager::LoadInterstitial, kRetryDelay);
}

void MaxManager::OnInterstitialDisplayFailed(const AdEvent& event) {
  engine().log().Info(fmt::format("MaxManager: the interstitial failed to show ({} {}); loading another",
                                  event.errorCode, event.errorMessage));
  LoadInterstitial();
}

void MaxManager::OnInterstitialDisplayed(const AdEvent&) {
  if (Pacer()) Pacer()->OnInterstitialVideoStarted();
}

void MaxManager::OnInterstitialClicked(const AdEvent&) {
  if (Pacer()) Pacer()->OnInterstitialVideoClicked();
}

void MaxManager::OnInterstitialHidden(const AdEvent&) {
  if (Pacer()) Pacer()->OnInterstitialVideoWatched();
  // A shown ad is used up, so the next one is requested as soon as this one closes.
  LoadInterstitial();
}

// ---------------------------------------------------------------- rewarded

void MaxManager::InitializeRewardedAds() {
  // Same guard as for interstitials: handlers once, a load on every call.
  if (!rewardedSubscribed_) {
    rewardedSubscribed_ = true;
    Subscribe(AdCallback::RewardedLoaded, &MaxManager::OnRewardedLoaded);
    Subscribe(AdCallback::RewardedLoadFailed, &MaxManager::OnRewardedLoadFailed);
    Subscribe(AdCallback::RewardedDisplayFailed, &MaxManager::OnRewardedDisplayFailed);
    Subscribe(AdCallback::RewardedDisplayed, &MaxManager::OnRewardedDisplayed);
    Subscribe(AdCallback::RewardedClicked, &MaxManager::OnRewardedClicked);
    Subscribe(AdCallback::RewardedHidden, &MaxManager::OnRewardedHidden);
    Subscribe(AdCallback::RewardedReceivedReward, &MaxManager::OnRewardReceived);
  }
  LoadRewardedAd();
}

void MaxManager::LoadRewardedAd() {
  Ads().LoadRewardedAd(rewardedAdUnitId);
}

bool MaxManager::IsRewardedVideoReady() {
  return Ads().IsRewardedAdReady(rewardedAdUnitId);
}

void MaxManager::ShowRewardedVideo() {
  // Readiness is not checked here; IsRewardedVideoReady is the question to ask beforehand.
  Ads().ShowRewardedAd(rewardedAdUnitId);
}

void MaxManager::OnRewardedLoaded(const AdEvent&) {
  // Tells listeners that a video can now be offered, so they need not poll for it.
  EventManager::Trigger(EventKind::AD_AVAILABILITY_CHANGED);
}

void MaxManager::OnRewardedLoadFailed(const AdEvent& event) {
  engine().log().Info(fmt::format("MaxManager: the rewarded ad failed to load ({} {}); trying again in {} s",
                                  event.errorCode, event.errorMessage, kRetryDelay));
  Invoke(&MaxManager::LoadRewardedAd, kRetryDelay);
}

void MaxManager::OnRewardedDisplayFailed(const AdEvent& event) {
  engine().log().Info(fmt::format("MaxManager: the rewarded ad failed to show ({} {}); loading another",
                                  event.errorCode, event.errorMessage));
  LoadRewardedAd();
}

void MaxManager::OnRewardedDisplayed(const AdEvent&) {
  if (Videos()) Videos()->OnRewardedVideoStarted();
}

void MaxManager::OnRewardedClicked(const AdEvent&) {
  if (Videos()) Videos()->OnRewardedVideoClicked();
}

void MaxManager::OnRewardedHidden(const AdEvent&) {
  if (Videos()) Videos()->OnRewardedVideoWatched();
  LoadRewardedAd();
}

void MaxManager::OnRewardReceived(const AdEvent&) {
  // The reward has its own callback, separate from the hidden one, so closing the ad does not by
  // itself pay out.
  if (Videos()) Videos()->RewardedVideoAdEnded();
}

// ---------------------------------------------------------------- banner

void MaxManager::InitializeBannerAds() {
  if (!bannerSubscribed_) {
    bannerSubscribed_ = true;
    Subscribe(AdCallback::BannerLoaded, &MaxManager::OnBannerLoaded);
    Subscribe(AdCallback::BannerLoadFailed, &MaxManager::OnBannerLoadFailed);
    Subscribe(AdCallback::BannerExpanded, &MaxManager::Ignore);
    Subscribe(AdCallback::BannerCollapsed, &MaxManager::Ignore);
    Subscribe(AdCallback::BannerClicked, &MaxManager::OnBannerClicked);
  }
  Ads().CreateBannerAtBottomCenter(bannerAdUnitId);
  Ads().SetBannerBackgroundColor(bannerAdUnitId, Color::white());
}

void MaxManager::ShowBanner() {
  Ads().ShowBanner(bannerAdUnitId);
}

void MaxManager::ReportBanner(std::string_view eventName, std::string_view result) {
  if (AppmetricaAnalytics::Instance)
    AppmetricaAnalytics::Instance->SendAdEvent(eventName, "banner", "bottom", result);
}

void MaxManager::OnBannerLoadFailed(const AdEvent&) {
  ReportBanner("video_ads_available", "not_available");
}

void MaxManager::OnBannerLoaded(const AdEvent&) {
  // The first load sends started and available. A second load sends started, available and then
  // watched, the last standing for the banner it replaced.
  ReportBanner("video_ads_started", "start");
  ReportBanner("video_ads_available", "success");
  // Every load after the first is a banner that was on screen being replaced.
  if (bannerLoaded) {
    ReportBanner("video_ads_watch", "watched");
  } else {
    bannerLoaded = true;
  }
}

void MaxManager::OnBannerClicked(const AdEvent&) {
  ReportBanner("video_ads_watch", "clicked");
}
