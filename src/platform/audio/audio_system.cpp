/*
 * Keeps a list of voices timed by the engine's game clock and has the device follow it. Play adds
 * a voice and a lasting record of it, Stop and StopAll remove voices at once, and Animate retires
 * ended ones and sends changed volumes. An ended voice stays in the list until the next Animate,
 * so queries go through Sounding instead of counting entries.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/math/mathf.h"

namespace platform {

namespace {
// Summed frame times drift by a few ulps; a clip that ends "now" has ended.
constexpr double kTimeSlack = 1e-7;
}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), device_(std::make_unique<NullAudioDevice>()) {}

AudioSystem::~AudioSystem() {
  for (const Voice& v : voices_) device_->StopVoice(v.id);
}

bool AudioSystem::Sounding(const Voice& v) const {
  // The shared life is checked first because v.source is a raw pointer that may outlast its
  // source; it is followed only while alive is true.
  if (!v.sourceLife->alive || !v.clip) return false;
  // A 2 s clip started at time 10 has endTime 12 and counts as ended from 1e-7 s before that.
  return v.play.loop || engine_.timeState().time + kTimeSlack < v.endTime;
}

float AudioSystem::VolumeOf(const Voice& v) const {
  const float sourceVolume = v.sourceLife->alive ? Mathf::Clamp01(v.source->volume) : 0.0f;
  // A voice whose source is gone has no group any more; it is silent anyway.
  const AudioGroup group = v.sourceLife->alive ? v.source->group : AudioGroup::Effects;
  const float music = group == AudioGroup::Music ? musicDuck_ : 1.0f;
  // The factors multiply: a source at 0.8 with scale 0.5 and master 0.5, the rest at 1, gives 0.2.
  return sourceVolume * v.volumeScale * masterVolume_ * duck_ * groupVolumes_[Slot(group)] * music;
}

VoiceId AudioSystem::Play(AudioSource& source, AudioClip& asked, float volumeScale, bool loop, bool oneShot) {
  AudioClip* picked = &asked;
  if (const auto& variants = asked.variants(); !variants.empty()) {
    // Take 0 is the clip itself; never the same take twice running, so that repeats always differ.
    const int takes = static_cast<int>(variants.size()) + 1;
    // Keyed by the clip asked for, not the variant picked; -1 means it has not been played yet.
    auto last = lastTake_.try_emplace(&asked, -1).first;
    // Once a take has been played, the draw is one smaller and skips it. With two variants the
    // takes are 0, 1 and 2; after take 1 the draw gives 0 or 1, and 1 moves up to 2.
    int take = variation_.Range(0, last->second < 0 ? takes : takes - 1);
    if (last->second >= 0 && take >= last->second) ++take;
    last->second = take;
    if (take > 0 && variants[static_cast<std::size_t>(take - 1)])
      picked = variants[static_cast<std::size_t>(take - 1)].get();
  }
  AudioClip& clip = *picked;
  Voice v;
  // Ids count up from 1, which leaves 0 free to mean no voice.
  v.id = nextVoice_++;
  v.source = &source;
  v.sourceLife = source.life();
  v.clip = &clip;
  v.volumeScale = Mathf::Clamp01(volumeScale);
  v.startTime = engine_.timeState().time;
  v.endTime = v.startTime + clip.length();
  // The recorded volume leaves out the master, group and duck factors, so the record does not
  // depend on those settings.
  v.play = PlayedClip{clip.name(),
                      source.gameObject().name(),
                      Mathf::Clamp01(source.volume) * v.volumeScale,
                      v.startTime,
                      oneShot,
                      loop};
  v.sentVolume = VolumeOf(v);
  played_.push_back(v.play);
  device_->StartVoice(v.id, clip, v.play, v.sentVolume, 0);
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void AudioSystem::Stop(VoiceId id) {
  if (id == 0) return;
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  if (it == voices_.end()) return;
  device_->StopVoice(id);
  voices_.erase(it);
}

void AudioSystem::StopAll(const AudioSource& source) {
  std::erase_if(voices_, [&](const Voice& v) {
    // Compares addresses only, so the stored pointer is not followed.
    if (v.source != &source) return false;
    device_->StopVoice(v.id);
    return true;
  });
}

bool AudioSystem::IsSounding(const AudioSource& source) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.source == &source && Sounding(v); });
}

int AudioSystem::voiceCount() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return Sounding(v); }));
}

void AudioSystem::Animate(double, double) {
  // Ended voices go first, so the loop below sends volumes only for those that remain.
  std::erase_if(voices_, [&](const Voice& v) {
    if (Sounding(v)) return false;
    device_->StopVoice(v.id);
    return true;
  });
  for (Voice& v : voices_) {
    const float volume = VolumeOf(v);
    if (volume != v.sentVolume) {
      v.sentVolume = volume;
      device_->SetVoiceVolume(v.id, volume);
    }
  }
  device_->Update();
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  // The old device must be silenced before it is replaced. The voices keep their ids, so an id
  // held by a source still works afterwards.
  for (const Voice& v : voices_) device_->StopVoice(v.id);
  device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
  const double now = engine_.timeState().time;
  for (const Voice& v : voices_) {
    if (!Sounding(v)) continue;
    const double length = v.clip->length();
    double offset = now - v.startTime;
    // A 4 s loop started 10 s ago resumes 2 s in. The length check avoids a remainder by zero,
    // which would be NaN.
    if (v.play.loop && length > 0) offset = std::fmod(offset, length);
    device_->StartVoice(v.id, *v.clip, v.play, v.sentVolume, offset);
  }
}

void AudioSystem::SetMasterVolume(float volume) {
  // Written as a negated range so that NaN is refused too.
  if (!(volume >= 0 && volume <= 1)) {
    engine_.log().Error(fmt::format("AudioSystem.SetMasterVolume: {} is outside 0 to 1; the volume stays {}",
                                    volume, masterVolume_));
    return;
  }
  masterVolume_ = volume;
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
  if (!(volume >= 0 && volume <= 1)) {
    engine_.log().Error(fmt::format("AudioSystem.SetGroupVolume: {} is outside 0 to 1; the volume stays {}",
                                    volume, groupVolumes_[Slot(group)]));
    return;
  }
  groupVolumes_[Slot(group)] = volume;
}

}  // namespace platform
