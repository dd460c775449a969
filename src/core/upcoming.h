#pragma once
// Requests into subsystems this build does not have: analytics, skins and adverts. Each is the
// one call site of its subsystem; here a request does nothing and nothing in the game depends on
// its effect. A query into such a subsystem answers through a replaceable function, held in
// place for tests by ScopedAnswer below, so that tests can stand in for the subsystem behind it.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/constants.h"
#include "ui/skin_type.h"

namespace platform {
class GameObject;
}

namespace upcoming {

// The player's look on the character model (mesh and materials of the named skin).
inline void InitializeCharacterSkin(platform::GameObject& /*character*/, const std::string& /*skinName*/,
                                    Constants::CharacterPacks /*pack*/) {}

// The skin by index on a rigid-body character: a random look for its model family, and the
// player's stored skin.
inline void InitializeRandomSkin(platform::GameObject& /*character*/, Constants::CharacterPacks /*pack*/) {}
inline void ApplySkin(platform::GameObject& /*character*/, int /*skinIndex*/) {}
// The interstitial pacer: a finished round of the round HUD (which may schedule the session-ad
// offer), and a new round that may end with an interstitial again.
inline void UpdateGameSession() {}
inline void ClearRewardedVideoWatched() {}

// The carousel shop's draw of a random unowned skin of one rarity, with how it was obtained
// ("random_daily_reward" for a day of the daily rewards); gives nothing in this build.
inline void GiveRandomSkin(SkinType /*rarity*/, std::string_view /*unlockType*/) {}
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
