#include "platform/audio/mix_limiter.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Close enough to unity (0.01 dB) to snap there, so that a recovered limiter leaves samples bit for
// bit.
constexpr float kUnitySnap = 1e-3f;
// A frame this near the ceiling keeps the gain held, so a steady loud sound gets one steady gain
// instead of a release and a fresh pull-down at every peak.
constexpr float kHoldZone = 0.98f;
}  // namespace

MixLimiter::MixLimiter(int sampleRate, int channels, MixLimiterSettings settings)
    : channels_(std::max(channels, 1)),
      inputGain_(std::pow(10.0f, settings.inputGainDb / 20.0f)),
      ceiling_(std::pow(10.0f, settings.ceilingDbfs / 20.0f)),
      holdFrames_(
          static_cast<int>(std::lround(std::max(settings.holdSeconds, 0.0f) * std::max(sampleRate, 1)))),
      releaseStep_(1.0f - std::exp(-1.0f / (std::max(settings.releaseSeconds, 1e-4f) *
                                            static_cast<float>(std::max(sampleRate, 1))))) {}

void MixLimiter::Process(std::span<float> interleaved) {
  const std::size_t channels = static_cast<std::size_t>(channels_);
  const std::size_t frames = interleaved.size() / channels;
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = interleaved.data() + f * channels;
    float peak = 0;
    for (std::size_t c = 0; c < channels; ++c) {
      if (!std::isfinite(frame[c])) frame[c] = 0;
      if (inputGain_ != 1) frame[c] *= inputGain_;
      peak = std::max(peak, std::abs(frame[c]));
    }
    // Recover first, then never let the recovered gain carry this frame over the ceiling.
    if (holdLeft_ > 0) {
      --holdLeft_;
    } else if (gain_ < 1) {
      gain_ += (1 - gain_) * releaseStep_;
      if (1 - gain_ < kUnitySnap) gain_ = 1;
    }
    if (peak * gain_ > ceiling_ * kHoldZone) {
      gain_ = std::min(gain_, ceiling_ / peak);
      holdLeft_ = holdFrames_;
    }
    if (gain_ < 1) {
      for (std::size_t c = 0; c < channels; ++c) frame[c] = std::clamp(frame[c] * gain_, -ceiling_, ceiling_);
    }
  }
}

}  // namespace platform
