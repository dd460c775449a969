#pragma once
// MaxManager: the game's facade over the ad-mediation platform. It initialises the platform, keeps
// one interstitial and one rewarded ad loaded (retrying failed loads every 3 s), shows the banner,
// and turns the platform's callbacks into calls on the rewarded-video service, on the interstitial
// pacer and on the analytics reports. Made once and kept across scene loads; a second copy
// destroys itself.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/services/ad_platform.h"

class MaxManager : public platform::Behaviour {
 public:
  static platform::Ref<MaxManager> Instance;

  // The mediation SDK key, from the build's settings (set where the services are made); never
  // written to the log.
  std::string sdkKey;
  // Seconds from start-up to the banner, and between the attempts of a load that fails.
  static constexpr double kBannerDelay = 5;
  static constexpr double kRetryDelay = 3;

  std::string interstitialAdUnitId = "0ca5d74dedd22931";
  std::string rewardedAdUnitId = "23b4f42604ac39ba";
  std::string bannerAdUnitId = "b0f61155ade3267f";
  // The banner has loaded at least once.
  bool bannerLoaded = false;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool IsRewardedVideoReady();
  void ShowRewardedVideo();
  bool IsInterstitialReady();
  void ShowInterstitial();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();
  void ShowBanner();
  void LoadInterstitial();
  void LoadRewardedAd();

 private:
  bool IsLive() const { return Instance.get() == this; }
  platform::AdPlatform& Ads();
  void Subscribe(platform::AdCallback callback, void (MaxManager::*handler)(const platform::AdEvent&));
  void ReportBanner(std::string_view eventName, std::string_view result);

  void OnInterstitialLoadFailed(const platform::AdEvent& event);
  void OnInterstitialDisplayFailed(const platform::AdEvent& event);
  void OnInterstitialDisplayed(const platform::AdEvent& event);
  void OnInterstitialClicked(const platform::AdEvent& event);
  void OnInterstitialHidden(const platform::AdEvent& event);
  void OnRewardedLoaded(const platform::AdEvent& event);
  void OnRewardedLoadFailed(const platform::AdEvent& event);
  void OnRewardedDisplayFailed(const platform::AdEvent& event);
  void OnRewardedDisplayed(const platform::AdEvent& event);
  void OnRewardedClicked(const platform::AdEvent& event);
  void OnRewardedHidden(const platform::AdEvent& event);
  void OnRewardReceived(const platform::AdEvent& event);
  void OnBannerLoaded(const platform::AdEvent& event);
  void OnBannerLoadFailed(const platform::AdEvent& event);
  void OnBannerClicked(const platform::AdEvent& event);
  void Ignore(const platform::AdEvent&) {}

  platform::AdSubscription initialized_ = 0;
  std::vector<platform::AdSubscription> subscriptions_;
  bool interstitialsSubscribed_ = false;
  bool rewardedSubscribed_ = false;
  bool bannerSubscribed_ = false;
};
