/*
 * Does the bookkeeping for a device that makes no sound.
 */
#include "platform/audio/audio_device.h"

namespace platform {

void NullAudioDevice::StartVoice(VoiceId id, const AudioClip&, const PlayedClip& play, float volume, double) {
  played_.push_back(play);
  voices_[id] = volume;
}

void NullAudioDevice::SetVoiceVolume(VoiceId id, float volume) {
  // Looked up with find, since voices_[id] would add a voice that is not running.
  if (auto it = voices_.find(id); it != voices_.end()) it->second = volume;
}

}  // namespace platform
