#pragma once
// Requests into a subsystem this build does not have: adverts. Each is the one call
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

}  // namespace upcoming
