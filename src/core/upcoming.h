#pragma once
// Requests into subsystems that are not in the game yet: analytics, the player controller, the
// camera follower and the round HUD. Each is the one call site to wire when its subsystem lands; until
// then the request does nothing, and nothing in the game depends on its effect.

#include <string_view>

namespace upcoming {

// The camera-follow behaviour on the main camera stops for the win close-up.
inline void DisableCameraFollow() {}
// Every character of the menu-driven flow may move.
inline void StartMoveAllPlayerControllers() {}
// Analytics reports of the level's start and finish, and named events to the two services.
inline void SendLevelStartEvent() {}
inline void SendLevelFinishEvent(std::string_view /*result*/) {}
inline void SendAnalyticsEvent(std::string_view /*name*/) {}
inline void SendRoundsPlayed(int /*sessionsCount*/) {}
// The round HUD's cash label.
inline void RefreshRoundHudCash() {}

}  // namespace upcoming
