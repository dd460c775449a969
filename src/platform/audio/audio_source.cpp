/*
 * Turns a source's calls into voices of the engine's AudioSystem and keeps just the main voice's
 * id. Playing creates that system on first need; stopping and asking look it up and accept that
 * there is none.
 */
#include "platform/audio/audio_source.h"

#include <fmt/format.h>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace platform {

bool AudioSource::CanPlay(const char* call) {
  if (isActiveAndEnabled()) return true;
  engine().log().Error(
      fmt::format("AudioSource.{} on \"{}\": the source is disabled or its object inactive; nothing "
                  "was played",
                  call, gameObject().name()));
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  AudioSystem& system = engine().GetOrAddSystem<AudioSystem>();
  // Ends the old main voice even when clip is empty. Id 0 or a voice already retired is ignored
  // there, so nothing is checked here.
  system.Stop(mainVoice_);
  mainVoice_ = 0;
  if (AudioClip* c = clip.get()) mainVoice_ = system.Play(*this, *c, 1, loop, false);
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& oneShotClip, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  // The id is dropped, so a later Play leaves the one-shot sounding.
  if (AudioClip* c = oneShotClip.get())
    engine().GetOrAddSystem<AudioSystem>().Play(*this, *c, volumeScale, false, true);
}

void AudioSource::Stop() {
  mainVoice_ = 0;
  if (AudioSystem* system = engine().GetSystem<AudioSystem>()) system->StopAll(*this);
}

bool AudioSource::isPlaying() const {
  const AudioSystem* system = engine().GetSystem<AudioSystem>();
  return system && system->IsSounding(*this);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace platform
