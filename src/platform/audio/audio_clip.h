#pragma once
// AudioClip: a sound made of PCM samples, generated in code and shared. A clip may carry variants
// (other takes of the same sound, a little higher, lower or duller): each play then sounds the clip
// or one of its variants, picked at random, so that a sound repeated quickly blends.
//
// A clip may also be given its length and a way to make its samples instead of the samples: it is
// then synthesised the first time anything reads them (a real device starting it, a test), so that
// a run with no one listening makes none. Its length is known either way.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace platform {

class AudioClip : public Object {
 public:
  using Samples = std::shared_ptr<const std::vector<float>>;
  using Synthesis = std::function<Samples()>;

  explicit AudioClip(std::string name, std::vector<float> samples = {}, int sampleRate = 44100,
                     int channels = 1);
  // `sampleCount` floats (frames times channels) that `synthesise` makes when first asked for.
  AudioClip(std::string name, std::size_t sampleCount, int sampleRate, int channels, Synthesis synthesise);

  // The samples, synthesised on the first call. A synthesis that makes another number of samples
  // than the clip was given is logged, and the samples are cut or padded with silence to fit.
  const std::vector<float>& samples() const;
  bool synthesised() const { return samples_ != nullptr; }
  // Frames times channels, known without synthesising.
  std::size_t sampleCount() const { return sampleCount_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  // Other takes of this sound; whoever made them keeps them alive.
  const std::vector<Ref<AudioClip>>& variants() const { return variants_; }
  void SetVariants(std::vector<Ref<AudioClip>> variants) { variants_ = std::move(variants); }

  // Seconds of sound.
  float length() const {
    return sampleRate_ > 0 && channels_ > 0
               ? static_cast<float>(sampleCount_) / static_cast<float>(sampleRate_ * channels_)
               : 0.0f;
  }

 private:
  mutable Samples samples_;
  mutable Synthesis synthesise_;
  std::size_t sampleCount_;
  int sampleRate_;
  int channels_;
  std::vector<Ref<AudioClip>> variants_;
};

}  // namespace platform
