#pragma once
// MixLimiter: keeps the whole mix under a ceiling without look-ahead. A frame louder than the ceiling
// pulls the gain down at once to exactly what it needs, so no sample ever passes the ceiling; the
// gain then holds for a few tens of milliseconds (longer than a bass note's cycle, so it never rides
// inside one waveform) and recovers smoothly, so repeated peaks do not pump. A mix that stays under
// the ceiling passes through untouched.

#include <span>

namespace platform {

struct MixLimiterSettings {
  // A master gain before the limiter: headroom, so that it only has to act on the rare pile-up.
  float inputGainDb = 0;
  // Below -1 dBFS with room for the device's own conversion to its hardware format.
  float ceilingDbfs = -1.5f;
  float holdSeconds = 0.03f;
  // The time constant of the gain's recovery.
  float releaseSeconds = 0.25f;
};

class MixLimiter {
 public:
  MixLimiter(int sampleRate, int channels, MixLimiterSettings settings = {});

  // Limits interleaved frames in place; a trailing partial frame is left as it is. Samples that are
  // not finite become silence.
  void Process(std::span<float> interleaved);

  // The gain applied to the last frame, 1 when nothing is being held down.
  float gain() const { return gain_; }
  float ceiling() const { return ceiling_; }

 private:
  int channels_;
  float inputGain_;
  float ceiling_;
  int holdFrames_;
  float releaseStep_;
  float gain_ = 1;
  int holdLeft_ = 0;
};

}  // namespace platform
