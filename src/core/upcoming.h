#pragma once
// Requests into subsystems that are not in the game yet: analytics, skins, adverts, daily rewards,
// the tile-seeking bots and the round HUD. Each is the one call site to wire when its subsystem lands; until
// then the request does nothing, and nothing in the game depends on its effect.

#include <string>
#include <string_view>
#include <vector>

#include "core/constants.h"

namespace platform {
class GameObject;
}

namespace upcoming {

// The player's look on the character model (mesh and materials of the named skin).
inline void InitializeCharacterSkin(platform::GameObject& /*character*/, const std::string& /*skinName*/,
                                    Constants::CharacterPacks /*pack*/) {}
// The daily reward calendar: whether a reward is waiting to be claimed.
inline bool DailyRewardAvailable() {
  return false;
}
// Rewarded videos and interstitials.
inline void RequestRewardedVideo(std::string_view /*type*/) {}
inline void RequestInterstitial(std::string_view /*placement*/) {}
// The tile-seeking bot brains, which the bot roster names.
inline std::vector<platform::GameObject*> ObjectsWithTileSeekingBrain() {
  return {};
}
// Analytics reports of the level's start and finish, and named events to the two services.
inline void SendLevelStartEvent() {}
inline void SendLevelFinishEvent(std::string_view /*result*/) {}
inline void SendAnalyticsEvent(std::string_view /*name*/) {}
inline void SendRoundsPlayed(int /*sessionsCount*/) {}
// The round HUD's cash label.
inline void RefreshRoundHudCash() {}

}  // namespace upcoming
