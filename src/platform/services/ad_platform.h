#pragma once
// The ad-mediation platform as the game's ad facade sees it: the SDK key and initialisation, one
// interstitial and one rewarded unit (load, is-ready, show), a banner at the bottom centre, and the
// callbacks each of them raises. Callbacks arrive on the main thread, during a frame.
//
// The base class keeps the subscriptions; each platform says how ads are fetched and shown. The
// desktop's is HouseAdPlatform (the game's own promotions, offline); tests use the harness's fake.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace platform {

class Engine;
class Sprite;

enum class AdCallback {
  SdkInitialized,
  InterstitialLoaded,
  InterstitialLoadFailed,
  InterstitialDisplayFailed,
  InterstitialDisplayed,
  InterstitialClicked,
  InterstitialHidden,
  RewardedLoaded,
  RewardedLoadFailed,
  RewardedDisplayFailed,
  RewardedDisplayed,
  RewardedClicked,
  RewardedHidden,
  RewardedReceivedReward,
  BannerLoaded,
  BannerLoadFailed,
  BannerExpanded,
  BannerCollapsed,
  BannerClicked,
};

// What a callback carries: the unit it is about, and for a failure its code and message, for a
// reward what was earned.
struct AdEvent {
  std::string adUnitId{};
  int errorCode = 0;
  std::string errorMessage{};
  std::string rewardLabel{};
  int rewardAmount = 0;
};

using AdSubscription = std::uint64_t;

// One of the game's own promotions, shown by a platform that has no network to fetch ads from.
struct HousePromotion {
  std::string title{};  // big, across the top of the ad
  std::string line{};   // one line under the picture
  Color background = Color::white();
  // Made when the promotion is first drawn (pictures cost time that most runs never need).
  std::function<std::shared_ptr<Sprite>(Engine&)> picture{};
};

class AdPlatform {
 public:
  virtual ~AdPlatform() = default;

  // Called once by the engine that owns the platform, before any scene is built.
  virtual void Attach(Engine& /*engine*/) {}

  virtual void SetSdkKey(std::string_view key) = 0;
  // Raises SdkInitialized when done (at once or later, as the platform goes).
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;

  virtual void LoadInterstitial(std::string_view adUnitId) = 0;
  virtual bool IsInterstitialReady(std::string_view adUnitId) const = 0;
  virtual void ShowInterstitial(std::string_view adUnitId) = 0;

  virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
  virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
  virtual void ShowRewardedAd(std::string_view adUnitId) = 0;

  // A banner at the bottom centre of the screen; it loads once created and shows when asked.
  virtual void CreateBannerAtBottomCenter(std::string_view adUnitId) = 0;
  virtual void SetBannerBackgroundColor(std::string_view adUnitId, Color color) = 0;
  virtual void ShowBanner(std::string_view adUnitId) = 0;

  // The promotions a platform without a network shows; others ignore them.
  virtual void SetHousePromotions(std::vector<HousePromotion> /*promotions*/) {}

  // Handlers run in the order they subscribed; one removed while a callback runs is not called.
  AdSubscription Subscribe(AdCallback callback, std::function<void(const AdEvent&)> handler);
  void Unsubscribe(AdSubscription subscription);
  int subscriberCount(AdCallback callback) const;

 protected:
  void Raise(AdCallback callback, const AdEvent& event);

 private:
  struct Handler {
    AdSubscription id;
    AdCallback callback;
    std::shared_ptr<std::function<void(const AdEvent&)>> handler;
  };
  std::vector<Handler> handlers_;
  AdSubscription nextId_ = 1;
};

}  // namespace platform
