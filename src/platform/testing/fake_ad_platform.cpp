/*
 * Stands in for an ad service by logging requests in calls_ and leaving the outcomes to the test.
 * A request from the game stores the unit it names and appends a log entry; no load or show raises
 * a callback by itself. The Complete and Fail methods then raise the event for the unit last
 * loaded, updating the readiness flag for interstitials and rewarded ads, so the game's load
 * belongs before the test's completion.
 */
#include "platform/testing/fake_ad_platform.h"

#include <algorithm>

namespace platform::testing {

namespace {
// The name comes first so that CountCalls can match on it alone or on name and unit together.
std::string Call(std::string_view name, std::string_view unit) {
  return std::string(name) + " " + std::string(unit);
}
}  // namespace

void FakeAdPlatform::SetSdkKey(std::string_view key) {
  sdkKey_ = std::string(key);
  calls_.emplace_back("SetSdkKey");
}

void FakeAdPlatform::Initialize() {
  calls_.emplace_back("Initialize");
}

void FakeAdPlatform::LoadInterstitial(std::string_view adUnitId) {
  interstitialUnit_ = std::string(adUnitId);
  calls_.push_back(Call("LoadInterstitial", adUnitId));
}

// Readiness is one flag per kind, paired with the unit last loaded. A second load does not clear
// it: load A, complete, load B, and B reports ready while A does not.
bool FakeAdPlatform::IsInterstitialReady(std::string_view adUnitId) const {
  return interstitialReady_ && adUnitId == interstitialUnit_;
}

// Logged even when nothing is ready, so a test can see a premature show. Naming a unit other than
// the last loaded one leaves the ready ad unspent.
void FakeAdPlatform::ShowInterstitial(std::string_view adUnitId) {
  calls_.push_back(Call("ShowInterstitial", adUnitId));
  if (IsInterstitialReady(adUnitId)) interstitialReady_ = false;
}

void FakeAdPlatform::LoadRewardedAd(std::string_view adUnitId) {
  rewardedUnit_ = std::string(adUnitId);
  calls_.push_back(Call("LoadRewardedAd", adUnitId));
}

bool FakeAdPlatform::IsRewardedAdReady(std::string_view adUnitId) const {
  return rewardedReady_ && adUnitId == rewardedUnit_;
}

void FakeAdPlatform::ShowRewardedAd(std::string_view adUnitId) {
  calls_.push_back(Call("ShowRewardedAd", adUnitId));
  if (IsRewardedAdReady(adUnitId)) rewardedReady_ = false;
}

// Logged as "CreateBanner", shorter than the method's name; CountCalls has to be given that form.
void FakeAdPlatform::CreateBannerAtBottomCenter(std::string_view adUnitId) {
  bannerUnit_ = std::string(adUnitId);
  calls_.push_back(Call("CreateBanner", adUnitId));
}

void FakeAdPlatform::SetBannerBackgroundColor(std::string_view adUnitId, Color color) {
  bannerColor_ = color;
  calls_.push_back(Call("BannerColor", adUnitId));
}

void FakeAdPlatform::ShowBanner(std::string_view adUnitId) {
  calls_.push_back(Call("ShowBanner", adUnitId));
}

// Plain prefix matching: "Load" counts interstitial and rewarded loads together, and "ShowBanner
// unit-1" would also count a call for "unit-10".
int FakeAdPlatform::CountCalls(std::string_view prefix) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                        [prefix](const std::string& c) { return c.starts_with(prefix); }));
}

// The flag is set before the event is raised, so a listener that asks IsInitialized from its
// callback gets true.
void FakeAdPlatform::CompleteInitialization() {
  initialized_ = true;
  Raise(AdCallback::SdkInitialized, {});
}

void FakeAdPlatform::CompleteInterstitialLoad() {
  interstitialReady_ = true;
  Fire(AdCallback::InterstitialLoaded);
}

void FakeAdPlatform::CompleteRewardedLoad() {
  rewardedReady_ = true;
  Fire(AdCallback::RewardedLoaded);
}

// Raised directly because Fire fills in just the unit, and a failure must also carry its code and
// message.
void FakeAdPlatform::FailInterstitialLoad(int code) {
  interstitialReady_ = false;
  Raise(AdCallback::InterstitialLoadFailed,
        {.adUnitId = interstitialUnit_, .errorCode = code, .errorMessage = "no fill"});
}

void FakeAdPlatform::FailRewardedLoad(int code) {
  rewardedReady_ = false;
  Raise(AdCallback::RewardedLoadFailed,
        {.adUnitId = rewardedUnit_, .errorCode = code, .errorMessage = "no fill"});
}

void FakeAdPlatform::CompleteBannerLoad() {
  Fire(AdCallback::BannerLoaded);
}

void FakeAdPlatform::FailBannerLoad(int code) {
  Raise(AdCallback::BannerLoadFailed,
        {.adUnitId = bannerUnit_, .errorCode = code, .errorMessage = "no fill"});
}

// Raises the event without touching the readiness flags: firing InterstitialLoaded here does not
// make IsInterstitialReady true, whereas CompleteInterstitialLoad does.
void FakeAdPlatform::Fire(AdCallback callback) {
  AdEvent event;
  switch (callback) {
    case AdCallback::SdkInitialized:
      break;
    case AdCallback::InterstitialLoaded:
    case AdCallback::InterstitialLoadFailed:
    case AdCallback::InterstitialDisplayFailed:
    case AdCallback::InterstitialDisplayed:
    case AdCallback::InterstitialClicked:
    case AdCallback::InterstitialHidden:
      event.adUnitId = interstitialUnit_;
      break;
    case AdCallback::RewardedLoaded:
    case AdCallback::RewardedLoadFailed:
    case AdCallback::RewardedDisplayFailed:
    case AdCallback::RewardedDisplayed:
    case AdCallback::RewardedClicked:
    case AdCallback::RewardedHidden:
    case AdCallback::RewardedReceivedReward:
      event.adUnitId = rewardedUnit_;
      break;
    case AdCallback::BannerLoaded:
    case AdCallback::BannerLoadFailed:
    case AdCallback::BannerExpanded:
    case AdCallback::BannerCollapsed:
    case AdCallback::BannerClicked:
      event.adUnitId = bannerUnit_;
      break;
  }
  Raise(callback, event);
}

// By default the order is displayed, reward, hidden; with rewardBeforeClose false it is displayed,
// hidden, reward. Without a reward that option has no effect. Neither the log nor rewardedReady_
// changes here, as that is ShowRewardedAd's part.
void FakeAdPlatform::PlayRewarded(Playback playback) {
  Fire(AdCallback::RewardedDisplayed);
  if (playback.clicked) Fire(AdCallback::RewardedClicked);
  if (playback.rewarded && playback.rewardBeforeClose) Fire(AdCallback::RewardedReceivedReward);
  Fire(AdCallback::RewardedHidden);
  if (playback.rewarded && !playback.rewardBeforeClose) Fire(AdCallback::RewardedReceivedReward);
}

}  // namespace platform::testing
