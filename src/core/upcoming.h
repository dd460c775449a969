#pragma once
// Requests into subsystems that are not in the game yet: sounds, tweens, analytics, the player
// controller and the cameras. Each is the one call site to wire when its subsystem lands; until
// then the request does nothing, and nothing in the game depends on its effect.

#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/object.h"

class GameManager;

namespace upcoming {

// Through the audio manager, which skips it while sounds are off.
inline void PlaySfx(const platform::Ref<platform::AudioClip>& /*clip*/, float /*volume*/) {}
// Tweens of the main camera.
inline void TweenCameraFieldOfView(float /*degrees*/, float /*seconds*/) {}
inline void TweenCameraZ(float /*offset*/, float /*seconds*/) {}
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
