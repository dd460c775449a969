/*
 * Plays the clip on the "KickPlayers" animation message and ignores others.
 */
#include "characters/kick_sound.h"

#include "core/audio_manager.h"

void KickSound::OnMessage(std::string_view method) {
  if (method == "KickPlayers") PlaySfx(clip);
}
