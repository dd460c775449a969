/*
 * Both constructors fix sampleCount_ up front, one from real samples and the other from the
 * caller's figure. The first call of samples() makes the vector if needed, brings it to that size
 * and caches it for later calls.
 */
#include "platform/audio/audio_clip.h"

#include <fmt/format.h>

#include "platform/core/engine.h"

namespace platform {

// Members initialise in declaration order, samples_ first, so the count comes from it and not from
// the moved-from parameter.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : Object(std::move(name)),
      samples_(std::make_shared<const std::vector<float>>(std::move(samples))),
      sampleCount_(samples_->size()),
      sampleRate_(sampleRate),
      channels_(channels) {}

AudioClip::AudioClip(std::string name, std::size_t sampleCount, int sampleRate, int channels,
                     Synthesis synthesise)
    : Object(std::move(name)),
      synthesise_(std::move(synthesise)),
      sampleCount_(sampleCount),
      sampleRate_(sampleRate),
      channels_(channels) {}

const std::vector<float>& AudioClip::samples() const {
  if (samples_) return *samples_;
  Samples made = synthesise_ ? synthesise_() : nullptr;
  // Dropped after its one use, which releases whatever it captured.
  synthesise_ = nullptr;
  if (!made || made->size() != sampleCount_) {
    LogToCurrentEngine(
        LogLevel::Error,
        fmt::format("AudioClip \"{}\": its synthesis made {} samples for a clip of {}; fitted to {}", name(),
                    made ? made->size() : 0, sampleCount_, sampleCount_));
    std::vector<float> fitted = made ? *made : std::vector<float>{};
    // For a clip of 100, a result of 80 gains 20 zeros and one of 120 loses its last 20.
    fitted.resize(sampleCount_, 0.0f);
    made = std::make_shared<const std::vector<float>>(std::move(fitted));
  }
  samples_ = std::move(made);
  return *samples_;
}

}  // namespace platform
