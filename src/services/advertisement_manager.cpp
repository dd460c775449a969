/*
 * Turns a screen's request into a rewarded video and, once that pays out, into an event on the
 * bus. The public Show methods store their type through Request, and the later callbacks read that
 * one field, so a new request before the payout changes both the placement reported and the reward
 * triggered. A constant table ties type, placement and reward together. The other services are
 * reached through their Instance refs and skipped when absent.
 */
#include "services/advertisement_manager.h"

#include "core/event_manager.h"
#include "platform/core/scene_api.h"
#include "services/analytics_manager.h"
#include "services/appmetrica_analytics.h"
#include "services/interstitials_manager.h"
#include "services/max_manager.h"

using namespace platform;

Ref<AdvertisementManager> AdvertisementManager::Instance;

namespace {
struct TypeRow {
  AdvertisementType type;
  std::string_view placement;
  EventKind reward;
};
// A type without a row has neither placement nor reward: its reports are dropped and its payout
// triggers no event.
constexpr TypeRow kTypes[] = {
    {AdvertisementType::TrippleReward, "x3_reward", EventKind::REWARD_TRIPLED},
    {AdvertisementType::RandomSkin, "random_skin", EventKind::GET_RANDOM_SKIN},
    {AdvertisementType::FreeMoney, "free_money", EventKind::GET_FREE_MONEY},
    {AdvertisementType::TrippleRewardOnLoose, "x3_reward_on_loose", EventKind::REWARD_TRIPLED_ON_LOOSE},
    {AdvertisementType::RewardSkin, "reward_skin", EventKind::GET_REWARD_SKIN},
};

const TypeRow* RowOf(AdvertisementType type) {
  for (const TypeRow& row : kTypes) {
    if (row.type == type) return &row;
  }
  return nullptr;
}
}  // namespace

std::optional<std::string_view> AdvertisementManager::PlacementOf(AdvertisementType type) {
  const TypeRow* row = RowOf(type);
  // The view points at a string literal in the table, so it stays valid after the call.
  return row ? std::optional(row->placement) : std::nullopt;
}

std::optional<EventKind> AdvertisementManager::RewardEventOf(AdvertisementType type) {
  const TypeRow* row = RowOf(type);
  return row ? std::optional(row->reward) : std::nullopt;
}

void AdvertisementManager::Awake() {
  // The return keeps Instance on the first copy; falling through would hand it to the one being
  // destroyed.
  if (Instance && Instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
}

bool AdvertisementManager::IsVideoAvailable() {
  return MaxManager::Instance && MaxManager::Instance->IsRewardedVideoReady();
}

void AdvertisementManager::ShowRewardedAdToTrippleReward() {
  Request(AdvertisementType::TrippleReward);
}
void AdvertisementManager::ShowRewardedAdToGetRandomSkin() {
  Request(AdvertisementType::RandomSkin);
}
void AdvertisementManager::ShowRewardedAdToGetMoney() {
  Request(AdvertisementType::FreeMoney);
}
void AdvertisementManager::ShowRewardedAdToTrippleLooseReward() {
  Request(AdvertisementType::TrippleRewardOnLoose);
}
void AdvertisementManager::ShowRewardedAdToGetRewardSkin() {
  Request(AdvertisementType::RewardSkin);
}

void AdvertisementManager::Request(AdvertisementType type) {
  // Stored before the video is requested, because the callbacks carry no type and look it up here.
  advertisementType = type;
  if (MaxManager::Instance) MaxManager::Instance->ShowRewardedVideo();
}

void AdvertisementManager::Report(std::string_view eventName, std::string_view result) {
  const std::optional<std::string_view> placement = PlacementOf(advertisementType);
  if (!placement || !AppmetricaAnalytics::Instance) return;
  AppmetricaAnalytics::Instance->SendAdEvent(eventName, "rewarded", *placement, result);
}

void AdvertisementManager::OnRewardedVideoStarted() {
  // Cleared at each start, so that a click on an earlier video doesn't turn this one's "watched"
  // into "clicked".
  isVideoWasClicked = false;
  Report("video_ads_started", "start");
}

void AdvertisementManager::OnRewardedVideoClicked() {
  isVideoWasClicked = true;
  Report("video_ads_watch", "clicked");
}

void AdvertisementManager::OnRewardedVideoWatched() {
  // A clicked video reports its click a second time as it closes.
  if (isVideoWasClicked) {
    OnRewardedVideoClicked();
  } else {
    Report("video_ads_watch", "watched");
  }
}

void AdvertisementManager::RewardedVideoAdEnded() {
  // With FreeMoney stored, this triggers GET_FREE_MONEY; the steps below run even when no row
  // matches.
  if (const std::optional<EventKind> reward = RewardEventOf(advertisementType))
    EventManager::Trigger(*reward);
  // No interstitial straight after a rewarded video.
  if (InterstitialsManager::Instance) InterstitialsManager::Instance->OnRewardedVideoWatched();
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendEvent("videoTotal", true);
}
