#pragma once
// ClipSynth: a mono sound shaped in code (tones, sweeps, noise, envelopes, filters, mixes), then
// made into an AudioClip. The game's sounds are built this way once at start-up:
//
//   auto jump = ClipSynth::Sweep(Waveform::Triangle, 300, 900, 0.18f)
//                   .Envelope({0.005f, 0.05f, 0.6f, 0.08f})
//                   .ToClip("jump");
//
// Clips come back as shared_ptr: whoever makes them (a sound bank) holds them for the game's life,
// and components name them with Ref<AudioClip>. ToClip keeps peaks under -1 dBFS.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

enum class Waveform { Sine, Square, Triangle, Saw };

// How a sweep moves between its frequencies: Exponential sounds even to the ear (equal musical
// steps per second), Linear moves equal hertz per second.
enum class SweepCurve { Exponential, Linear };

// Seconds for attack, decay and release; sustain is a level, 0 to 1. The release takes the last
// `release` seconds of the sound, ending on silence.
struct Adsr {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
};

class ClipSynth {
 public:
  static constexpr int kDefaultSampleRate = 44100;
  // A little below -1 dBFS, so that a device resampling the clip cannot push it over.
  static constexpr float kPeakLimitDbfs = -1.2f;

  explicit ClipSynth(int sampleRate = kDefaultSampleRate);

  // ---- Sources ----
  static ClipSynth Silence(float seconds, int sampleRate = kDefaultSampleRate);
  static ClipSynth Tone(Waveform wave, float hz, float seconds, float amplitude = 1,
                        int sampleRate = kDefaultSampleRate);
  static ClipSynth Sweep(Waveform wave, float fromHz, float toHz, float seconds, float amplitude = 1,
                         SweepCurve curve = SweepCurve::Exponential, int sampleRate = kDefaultSampleRate);
  // White noise; the same seed gives the same noise.
  static ClipSynth Noise(float seconds, float amplitude = 1, std::uint64_t seed = 1,
                         int sampleRate = kDefaultSampleRate);

  // ---- Shaping ----
  ClipSynth& Envelope(const Adsr& envelope);
  // A two-pole low-pass; q above 0.707 adds a resonant peak at the cutoff.
  ClipSynth& LowPass(float cutoffHz, float q = 0.707f);
  // The cutoff glides from one frequency to the other over the sound: a falling resonant glide is a "wah".
  ClipSynth& LowPassSweep(float fromHz, float toHz, float q = 0.707f);
  ClipSynth& Gain(float factor);
  // Adds other in, starting atSeconds into this sound, which grows to fit.
  ClipSynth& Mix(const ClipSynth& other, float atSeconds = 0, float gain = 1);
  ClipSynth& Append(const ClipSynth& other);
  // Scales the sound so that its peak is exactly peakDbfs (up or down); silence stays silent.
  ClipSynth& Normalize(float peakDbfs = kPeakLimitDbfs);
  // Scales the sound down only if its peak is above peakDbfs.
  ClipSynth& LimitPeak(float peakDbfs = kPeakLimitDbfs);
  // Keeps the first `seconds` of the sound (all of it if it is shorter).
  ClipSynth& Trim(float seconds);

  // ---- Reading ----
  const std::vector<float>& samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  std::size_t sampleCount() const { return measuring_ ? measuredCount_ : samples_.size(); }
  float length() const { return static_cast<float>(sampleCount()) / static_cast<float>(sampleRate_); }
  // The largest absolute sample, and the same in dB relative to full scale (-inf for silence).
  float peak() const;
  float peakDbfs() const { return GainToDb(peak()); }

  // A clip of this sound with its peaks limited to kPeakLimitDbfs.
  std::shared_ptr<AudioClip> ToClip(std::string name) const;

  // What `recipe` makes, found by running it dry: every sound in it is sized as it would be, and
  // no sample is computed, so a clip can know its length long before (or without) its synthesis.
  struct Extent {
    std::size_t samples = 0;
    int sampleRate = kDefaultSampleRate;
  };
  static Extent Measure(const std::function<ClipSynth()>& recipe);

  // The frequency `semitones` above A4 (440 Hz); negative goes down.
  static float NoteHz(float semitonesFromA4);
  static float DbToGain(float db);
  static float GainToDb(float gain);

 private:
  static std::size_t SampleCount(float seconds, int sampleRate);
  template <class CutoffAt>
  void Filter(float q, CutoffAt cutoffAt);

  std::vector<float> samples_;
  int sampleRate_;
  // Made inside Measure: only the count is kept, and samples_ stays empty.
  bool measuring_ = false;
  std::size_t measuredCount_ = 0;
};

}  // namespace platform
