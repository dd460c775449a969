#pragma once
// Requests into subsystems this build does not have: analytics, adverts and daily
// rewards. Each is the one call site of its subsystem; here a request does nothing and nothing
// in the game depends on its effect. The query answers through a replaceable function, so
// that tests can stand in for the subsystem behind it.

#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace upcoming {

// The interstitial pacer: a finished round of the round HUD (which may schedule the session-ad
// offer), and a new round that may end with an interstitial again.
inline void UpdateGameSession() {}
inline void ClearRewardedVideoWatched() {}

// The daily reward calendar's answer to whether a reward is waiting; none in this build.
inline std::function<bool()> dailyRewardAvailable = [] { return false; };

// The daily reward calendar: whether a reward is waiting to be claimed.
inline bool DailyRewardAvailable() {
  return dailyRewardAvailable && dailyRewardAvailable();
}
// Rewarded videos and interstitials.
inline void RequestRewardedVideo(std::string_view /*type*/) {}
inline void RequestInterstitial(std::string_view /*placement*/) {}
// Analytics reports of the level's start and finish, and named events to the two services.
inline void SendLevelStartEvent() {}
inline void SendLevelFinishEvent(std::string_view /*result*/) {}
inline void SendAnalyticsEvent(std::string_view /*name*/) {}
inline void SendRoundsPlayed(int /*sessionsCount*/) {}

// For tests: gives one of the answers above another function while it lives, then restores it.
template <class Signature>
class ScopedAnswer {
 public:
  ScopedAnswer(std::function<Signature>& answer, std::type_identity_t<std::function<Signature>> replacement)
      : answer_(answer), saved_(std::exchange(answer, std::move(replacement))) {}
  ~ScopedAnswer() { answer_ = std::move(saved_); }
  ScopedAnswer(const ScopedAnswer&) = delete;
  ScopedAnswer& operator=(const ScopedAnswer&) = delete;

 private:
  std::function<Signature>& answer_;
  std::function<Signature> saved_;
};

}  // namespace upcoming
