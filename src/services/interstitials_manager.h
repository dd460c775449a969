#pragma once
// InterstitialsManager: decides whether a request between rounds becomes an interstitial: not in
// the player's first rounds, not within 30 s of the last one, not after a rewarded video paid
// out. It reports every interstitial's life to analytics. Made once and kept across scene loads,
// so that its timer runs over reloads; a second copy destroys itself.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"

class InterstitialsManager : public platform::Behaviour {
 public:
  static platform::Ref<InterstitialsManager> Instance;
  // Seconds of play that must pass between two interstitials.
  static constexpr float kSpacing = 30;

  bool isVideoWasClicked = false;
  std::string placement = "loose";
  bool rewardedVideoWatched = false;
  // Seconds since the last interstitial was asked for or closed.
  float timer = 30;

  void Awake() override;
  void Update() override;

  void ShowInterstitial(std::string_view plac);

  // From the ad facade.
  void OnInterstitialVideoAvailable();
  void OnInterstitialVideoNotAvailable();
  void OnInterstitialVideoStarted();
  void OnInterstitialVideoWatched();
  void OnInterstitialVideoClicked();
  // A rewarded video paid out.
  void OnRewardedVideoWatched();
  void AllowInterstitial();

 private:
  void Report(std::string_view eventName, std::string_view result);
};
