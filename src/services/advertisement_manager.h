#pragma once
// AdvertisementManager: the game's rewarded-video service. A screen asks for a video of a type;
// once the video has paid out, the reward of that type is announced on the event bus, where the
// screen that asked grants it. The reward always follows the latest request. It reports each
// video's life to analytics. Made once and kept across scene loads; a second copy destroys itself.

#include <optional>
#include <string_view>

#include "core/event_kind.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "services/advertisement_type.h"

class AdvertisementManager : public platform::Behaviour {
 public:
  static platform::Ref<AdvertisementManager> Instance;

  // The type of the latest request; never cleared.
  AdvertisementType advertisementType = AdvertisementType::TrippleReward;
  bool isVideoWasClicked = false;

  // The placement reported for a type, and the reward announced for it; none outside the table.
  static std::optional<std::string_view> PlacementOf(AdvertisementType type);
  static std::optional<EventKind> RewardEventOf(AdvertisementType type);

  void Awake() override;

  // Whether a rewarded video is loaded.
  bool IsVideoAvailable();

  // Each stores its type and asks for the video; with none loaded nothing follows.
  void ShowRewardedAdToTrippleReward();
  void ShowRewardedAdToGetRandomSkin();
  void ShowRewardedAdToGetMoney();
  void ShowRewardedAdToTrippleLooseReward();
  void ShowRewardedAdToGetRewardSkin();

  // From the ad facade.
  void OnRewardedVideoStarted();
  void OnRewardedVideoClicked();
  // The video closed.
  void OnRewardedVideoWatched();
  // The video paid out.
  void RewardedVideoAdEnded();

 private:
  void Request(AdvertisementType type);
  void Report(std::string_view eventName, std::string_view result);
};
