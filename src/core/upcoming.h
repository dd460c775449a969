#pragma once
// Requests into subsystems this build does not have: analytics and adverts. Each is the one call
// site of its subsystem; here a request does nothing and nothing in the game depends on its effect.

#include <string_view>

namespace upcoming {

// The interstitial pacer: a finished round of the round HUD (which may schedule the session-ad
// offer), and a new round that may end with an interstitial again.
inline void UpdateGameSession() {}
inline void ClearRewardedVideoWatched() {}

// Rewarded videos and interstitials.
inline void RequestRewardedVideo(std::string_view /*type*/) {}
inline void RequestInterstitial(std::string_view /*placement*/) {}
// Analytics reports of the level's start and finish, and named events to the two services.
inline void SendLevelStartEvent() {}
inline void SendLevelFinishEvent(std::string_view /*result*/) {}
inline void SendAnalyticsEvent(std::string_view /*name*/) {}
inline void SendRoundsPlayed(int /*sessionsCount*/) {}
// A skin newly owned: its mesh name and how it was obtained ("random_currency", "random_ads",
// "random_daily_reward").
inline void SendSkinUnlock(std::string_view /*skinName*/, std::string_view /*unlockType*/) {}

}  // namespace upcoming
