#pragma once
// HouseAdPlatform: the desktop's ad platform, offline by design. Its ads are the game's own
// promotions, drawn by the engine as a full-screen overlay on a canvas above every scene: a
// picture, a title and a line of text, a countdown, and a close button once the countdown has run
// out. A tap on the promotion raises the click callback and opens nothing. While the overlay shows
// it takes every tap, the round stands still (time scale 0) and the sounds are ducked; its own
// countdown runs on real time. A rewarded ad pays out when its countdown has run to the end; its
// skip button closes it before that with no reward. Loads complete after a short simulated delay;
// a setting forces load or display failures. The banner is a strip across the bottom of the screen.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/services/ad_platform.h"

namespace platform {

class Button;
class GameObject;
class Sprite;
class Text;

struct HouseAdSettings {
  // Every load fails (the game's retries then show), or every show fails.
  bool failLoads = false;
  bool failDisplays = false;
  // Real seconds.
  double loadSeconds = 1.0;
  // A rewarded video is the longer of the two: it is what the player asked for and is paid for.
  // An interstitial is not asked for, so it goes after a short look.
  double rewardedSeconds = 5.0;
  double interstitialSeconds = 3.0;
  // A banner shows a new promotion this often, as a network's banner refreshes.
  double bannerRefreshSeconds = 30.0;
  // The game's sounds under the overlay, as a share of their volume.
  float duckedVolume = 0.2f;
};

// The overlay on screen, for the autopilot and tests: its buttons and the countdown as shown.
class HouseAdOverlay final : public Behaviour {
 public:
  bool rewarded = false;
  Ref<Button> clickArea;
  Ref<Button> closeButton;  // hidden until the countdown has run out
  Ref<Button> skipButton;   // rewarded ads only, hidden once the countdown has run out
  Ref<Text> countdownText;
  Ref<Text> titleText;
};

class HouseAdPlatform final : public AdPlatform {
 public:
  explicit HouseAdPlatform(HouseAdSettings settings = {}) : settings_(settings) {}
  ~HouseAdPlatform() override;

  static constexpr int kOverlaySortOrder = 30000;
  static constexpr int kBannerSortOrder = 29000;
  static constexpr float kBannerHeight = 150;  // reference pixels

  void Attach(Engine& engine) override;

  void SetSdkKey(std::string_view key) override { sdkKeySet_ = !key.empty(); }
  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }

  void LoadInterstitial(std::string_view adUnitId) override { Load(Unit::Interstitial, adUnitId); }
  bool IsInterstitialReady(std::string_view adUnitId) const override;
  void ShowInterstitial(std::string_view adUnitId) override { Show(Unit::Interstitial, adUnitId); }

  void LoadRewardedAd(std::string_view adUnitId) override { Load(Unit::Rewarded, adUnitId); }
  bool IsRewardedAdReady(std::string_view adUnitId) const override;
  void ShowRewardedAd(std::string_view adUnitId) override { Show(Unit::Rewarded, adUnitId); }

  void CreateBannerAtBottomCenter(std::string_view adUnitId) override;
  void SetBannerBackgroundColor(std::string_view adUnitId, Color color) override;
  void ShowBanner(std::string_view adUnitId) override;

  void SetHousePromotions(std::vector<HousePromotion> promotions) override;

  HouseAdSettings& settings() { return settings_; }
  // The ad on screen; empty when none.
  HouseAdOverlay* overlay() const { return overlay_.get(); }
  // Real seconds left of the ad's countdown; 0 when none is showing or it has run out.
  double secondsLeft() const { return overlay_ ? std::max(0.0, secondsLeft_) : 0.0; }
  // The banner's strip once it shows; empty before.
  GameObject* banner() const { return banner_.get(); }
  Text* bannerText() const { return bannerText_.get(); }

  // Each frame, with the frame's real length (the platform's clock system calls it).
  void Tick(double unscaledDeltaTime);

 private:
  enum class Unit { Interstitial, Rewarded };
  struct Slot {
    std::string adUnitId;
    bool loading = false;
    bool ready = false;
    double loadsAt = 0;
  };
  Slot& SlotOf(Unit unit) { return unit == Unit::Interstitial ? interstitial_ : rewarded_; }
  const Slot& SlotOf(Unit unit) const { return unit == Unit::Interstitial ? interstitial_ : rewarded_; }
  void Load(Unit unit, std::string_view adUnitId);
  void Show(Unit unit, std::string_view adUnitId);
  void FinishLoad(Unit unit);
  void BuildOverlay(Unit unit, const HousePromotion& promotion);
  void ShowSecondsLeft();
  void CountdownEnded();
  void Close();
  void Clicked();
  void LoadBanner();
  void BuildBanner();
  const HousePromotion& NextPromotion();

  HouseAdSettings settings_;
  Engine* engine_ = nullptr;
  double now_ = 0;  // real seconds since attached
  bool sdkKeySet_ = false;
  bool initialized_ = false;
  bool initializing_ = false;
  Slot interstitial_;
  Slot rewarded_;

  std::vector<HousePromotion> promotions_;
  std::size_t nextPromotion_ = 0;

  Ref<HouseAdOverlay> overlay_;
  std::vector<std::shared_ptr<Sprite>> pictures_;  // what the overlay's images show
  Unit showing_ = Unit::Interstitial;
  std::string showingUnitId_;
  double secondsLeft_ = 0;
  bool countdownDone_ = false;
  double foundTimeScale_ = 1;
  float foundDuck_ = 1;

  std::string bannerUnitId_;
  Color bannerColor_ = Color::white();
  bool bannerCreated_ = false;
  bool bannerWanted_ = false;
  bool bannerLoaded_ = false;
  double bannerLoadsAt_ = -1;
  std::string bannerLine_;
  Ref<GameObject> banner_;
  Ref<Text> bannerText_;
};

}  // namespace platform
