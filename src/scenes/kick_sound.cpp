/*
 * Plays its clip on a "KickPlayers" message, provided an audio manager exists.
 */
#include "scenes/kick_sound.h"

#include "core/audio_manager.h"

namespace scenes {

void KickSound::OnMessage(std::string_view method) {
  if (method == "KickPlayers" && AudioManager::Instance) AudioManager::Instance->PlaySfx(clip, 1);
}

}  // namespace scenes
