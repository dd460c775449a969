#pragma once
// FakeAdPlatform: the harness's ad platform. It shows nothing and decides nothing by itself: it
// records what the game asks of it, and the test completes or fails loads, says which units are
// ready and raises the callbacks, in whatever order the case needs.

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ad_platform.h"

namespace platform::testing {

class FakeAdPlatform final : public AdPlatform {
 public:
  void SetSdkKey(std::string_view key) override;
  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }

  void LoadInterstitial(std::string_view adUnitId) override;
  bool IsInterstitialReady(std::string_view adUnitId) const override;
  void ShowInterstitial(std::string_view adUnitId) override;

  void LoadRewardedAd(std::string_view adUnitId) override;
  bool IsRewardedAdReady(std::string_view adUnitId) const override;
  void ShowRewardedAd(std::string_view adUnitId) override;

  void CreateBannerAtBottomCenter(std::string_view adUnitId) override;
  void SetBannerBackgroundColor(std::string_view adUnitId, Color color) override;
  void ShowBanner(std::string_view adUnitId) override;

  void SetHousePromotions(std::vector<HousePromotion> promotions) override {
    promotions_ = std::move(promotions);
  }

  // ---- What the game asked for ----
  // One entry per call, in order: "SetSdkKey", "Initialize", "LoadInterstitial <unit>",
  // "ShowRewardedAd <unit>", "CreateBanner <unit>", "BannerColor <unit>", "ShowBanner <unit>"...
  const std::vector<std::string>& calls() const { return calls_; }
  // How many calls begin with `prefix` ("LoadRewardedAd", "ShowInterstitial").
  int CountCalls(std::string_view prefix) const;
  void ClearCalls() { calls_.clear(); }
  const std::string& sdkKey() const { return sdkKey_; }
  Color bannerColor() const { return bannerColor_; }
  const std::vector<HousePromotion>& promotions() const { return promotions_; }
  // The units named by the latest load (or banner creation) of each kind.
  const std::string& interstitialUnit() const { return interstitialUnit_; }
  const std::string& rewardedUnit() const { return rewardedUnit_; }
  const std::string& bannerUnit() const { return bannerUnit_; }

  // ---- What the test makes happen ----
  // Initialised before the game starts (a platform some other code set up), or now with the
  // notification.
  void SetInitialized(bool initialized) { initialized_ = initialized; }
  void CompleteInitialization();
  // A loaded ad is ready until it is shown; each raises its loaded callback.
  void CompleteInterstitialLoad();
  void CompleteRewardedLoad();
  void FailInterstitialLoad(int code = 204);
  void FailRewardedLoad(int code = 204);
  void CompleteBannerLoad();
  void FailBannerLoad(int code = 204);
  // Any callback, for the unit of its kind as last loaded.
  void Fire(AdCallback callback);
  // A shown rewarded ad played through: displayed, clicked if asked, then the reward and the close
  // in the order asked.
  struct Playback {
    bool clicked = false;
    bool rewarded = true;
    bool rewardBeforeClose = true;
  };
  void PlayRewarded(Playback playback);
  void PlayRewarded() { PlayRewarded(Playback{}); }

 private:
  std::vector<std::string> calls_;
  std::string sdkKey_;
  bool initialized_ = false;
  std::string interstitialUnit_;
  std::string rewardedUnit_;
  std::string bannerUnit_;
  bool interstitialReady_ = false;
  bool rewardedReady_ = false;
  Color bannerColor_ = Color::clear();
  std::vector<HousePromotion> promotions_;
};

}  // namespace platform::testing
