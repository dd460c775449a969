#pragma once
// AudioClip: a sound made of PCM samples, generated in code at start-up and shared. A clip may carry
// variants (other takes of the same sound, a little higher, lower or duller): each play then sounds
// the clip or one of its variants, picked at random, so that a sound repeated quickly blends.

#include <string>
#include <vector>

#include "platform/core/object.h"

namespace platform {

class AudioClip : public Object {
 public:
  explicit AudioClip(std::string name, std::vector<float> samples = {}, int sampleRate = 44100, int channels = 1)
      : Object(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate), channels_(channels) {}

  const std::vector<float>& samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  // Other takes of this sound; whoever made them keeps them alive.
  const std::vector<Ref<AudioClip>>& variants() const { return variants_; }
  void SetVariants(std::vector<Ref<AudioClip>> variants) { variants_ = std::move(variants); }

  // Seconds of sound.
  float length() const {
    return sampleRate_ > 0 && channels_ > 0
               ? static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_ * channels_)
               : 0.0f;
  }

 private:
  std::vector<float> samples_;
  int sampleRate_;
  int channels_;
  std::vector<Ref<AudioClip>> variants_;
};

}  // namespace platform
