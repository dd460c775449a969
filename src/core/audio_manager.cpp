#include "core/audio_manager.h"

#include "core/game_manager.h"
#include "platform/core/scene_api.h"

using namespace platform;

Ref<AudioManager> AudioManager::Instance;

void AudioManager::Awake() {
  if (!Instance) {
    Instance = this;
    DontDestroyOnLoad(gameObject());
  } else {
    Destroy(gameObject());
  }
}

void AudioManager::PlaySfx(const Ref<AudioClip>& clip, float volume) {
  if (!SoundsAreOn() || !sfxSource) return;
  sfxSource->volume = volume;
  sfxSource->PlayOneShot(clip);
}

bool SoundsAreOn() {
  // Without a round in the scene (the boot scene), the stored preference is the one GameManager
  // would load.
  if (GameManager::Instance) return GameManager::Instance->SoundsOn();
  return Prefs::GetInt("SoundsOn", 0) == 0;
}

void PlaySfx(const Ref<AudioClip>& clip, float volume) {
  if (AudioManager::Instance) AudioManager::Instance->PlaySfx(clip, volume);
}
