/*
 * Builds mono sounds in memory: a source call makes the samples, shaping calls change them in
 * place and return the same sound for chaining, and ToClip turns a copy into an AudioClip.
 * Arguments that fail a check are logged, and the call then falls back to silence, a default rate
 * or the sound unchanged. Sounds made inside Measure carry a sample count and no samples, so every
 * step that changes the length has to update measuredCount_ as well as samples_.
 */
#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/math/mathf.h"

namespace platform {

namespace {
// Made at start-up, often before any frame.
void ReportMisuse(const std::string& text) {
  LogToCurrentEngine(LogLevel::Error, text);
}

bool ValidSeconds(float seconds, const char* call) {
  // NaN fails the comparison and infinity the second test. Zero passes and gives an empty sound.
  if (seconds >= 0 && std::isfinite(seconds)) return true;
  ReportMisuse(fmt::format("ClipSynth.{}: {} is not a length in seconds; made silence", call, seconds));
  return false;
}

bool ValidHz(float hz, const char* call) {
  // Zero is refused as well: the exponential glides divide by their starting frequency.
  if (hz > 0 && std::isfinite(hz)) return true;
  ReportMisuse(fmt::format("ClipSynth.{}: {} is not a frequency in hertz; made silence", call, hz));
  return false;
}

int ValidRate(int sampleRate) {
  if (sampleRate > 0) return sampleRate;
  ReportMisuse(
      fmt::format("ClipSynth: {} is not a sample rate; using {}", sampleRate, ClipSynth::kDefaultSampleRate));
  return ClipSynth::kDefaultSampleRate;
}

// Each wave starts at 0 (the square at +1) and repeats once per unit of phase.
float Wave(Waveform wave, double phase) {
  // Expects a phase from 0 up to 1; Sweep wraps it before each call.
  const auto p = static_cast<float>(phase);
  switch (wave) {
    case Waveform::Sine:
      return std::sin(2 * Mathf::PI * p);
    case Waveform::Square:
      return p < 0.5f ? 1.0f : -1.0f;
    case Waveform::Triangle:
      // Climbs to 1 at a quarter, falls through 0 at a half to -1 at three quarters, then returns
      // to 0.
      return p < 0.25f ? 4 * p : p < 0.75f ? 2 - 4 * p : 4 * p - 4;
    case Waveform::Saw:
      return p < 0.5f ? 2 * p : 2 * p - 2;
  }
  return 0;
}
// Set while Measure runs its recipe; one thread's dry run leaves the others' sounds alone.
thread_local bool measuring = false;
}  // namespace

// The thread's flag is copied into the sound, so a sound made in a dry run stays a measured one
// after Measure returns.
ClipSynth::ClipSynth(int sampleRate) : sampleRate_(ValidRate(sampleRate)), measuring_(measuring) {}

ClipSynth::Extent ClipSynth::Measure(const std::function<ClipSynth()>& recipe) {
  // Put back afterwards instead of cleared, so a Measure inside another recipe does not end the
  // outer dry run.
  const bool outer = measuring;
  measuring = true;
  const ClipSynth dry = recipe();
  measuring = outer;
  return {dry.sampleCount(), dry.sampleRate_};
}

std::size_t ClipSynth::SampleCount(float seconds, int sampleRate) {
  // Rounds to the nearest sample, because a float length can fall just short: 0.7f at 44100 Hz
  // comes to about 30869.9995, which truncation would make 30869 instead of 30870.
  return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * sampleRate));
}

ClipSynth ClipSynth::Silence(float seconds, int sampleRate) {
  ClipSynth s(sampleRate);
  if (!ValidSeconds(seconds, "Silence")) return s;
  if (s.measuring_) {
    s.measuredCount_ = SampleCount(seconds, s.sampleRate_);
  } else {
    s.samples_.assign(SampleCount(seconds, s.sampleRate_), 0.0f);
  }
  return s;
}

ClipSynth ClipSynth::Tone(Waveform wave, float hz, float seconds, float amplitude, int sampleRate) {
  // A bad frequency still gives silence of the requested length, so whatever is appended after it
  // keeps its place.
  if (!ValidHz(hz, "Tone")) return Silence(seconds, sampleRate);
  // A tone is a sweep with equal ends; the linear curve spares a pow for each sample. A bad length
  // is therefore reported under Sweep's name.
  return Sweep(wave, hz, hz, seconds, amplitude, SweepCurve::Linear, sampleRate);
}

ClipSynth ClipSynth::Sweep(Waveform wave, float fromHz, float toHz, float seconds, float amplitude,
                           SweepCurve curve, int sampleRate) {
  if (!ValidSeconds(seconds, "Sweep")) return ClipSynth(sampleRate);
  if (!ValidHz(fromHz, "Sweep") || !ValidHz(toHz, "Sweep")) return Silence(seconds, sampleRate);
  ClipSynth s(sampleRate);
  const std::size_t n = SampleCount(seconds, s.sampleRate_);
  if (s.measuring_) {
    s.measuredCount_ = n;
    return s;
  }
  s.samples_.resize(n);
  // The phase is the running sum of the frequency, so a sweep glides without jumps in its wave.
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Reaches exactly 1 at the last sample; a single sample would otherwise divide by zero.
    const double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
    // Halfway from 300 to 900 Hz the exponential curve is at about 520 Hz, the linear one at 600.
    const double hz = curve == SweepCurve::Exponential
                          ? fromHz * std::pow(static_cast<double>(toHz) / fromHz, t)
                          : fromHz + (toHz - fromHz) * t;
    s.samples_[i] = amplitude * Wave(wave, phase);
    phase += hz / s.sampleRate_;
    // Keeps the phase in the range Wave expects, and small enough that long sounds lose no
    // precision.
    phase -= std::floor(phase);
  }
  return s;
}

ClipSynth ClipSynth::Noise(float seconds, float amplitude, std::uint64_t seed, int sampleRate) {
  ClipSynth s(sampleRate);
  if (!ValidSeconds(seconds, "Noise")) return s;
  if (s.measuring_) {
    s.measuredCount_ = SampleCount(seconds, s.sampleRate_);
    return s;
  }
  RandomGenerator random(seed);
  s.samples_.resize(SampleCount(seconds, s.sampleRate_));
  for (float& sample : s.samples_) sample = amplitude * random.Range(-1.0f, 1.0f);
  return s;
}

ClipSynth& ClipSynth::Envelope(const Adsr& e) {
  // Negated so that a NaN in any field is refused.
  if (!(e.attack >= 0 && e.decay >= 0 && e.release >= 0 && e.sustain >= 0 && e.sustain <= 1)) {
    ReportMisuse(
        fmt::format("ClipSynth.Envelope: attack {}, decay {}, sustain {}, release {} is not an envelope; "
                    "the sound was left as it was",
                    e.attack, e.decay, e.sustain, e.release));
    return *this;
  }
  // A measured sound has no samples, so the loop below does nothing and its count stands.
  const double n = static_cast<double>(samples_.size());
  const double attack = e.attack * sampleRate_;
  const double decay = e.decay * sampleRate_;
  // A release longer than the sound starts at its first sample.
  const double releaseStart = std::max(0.0, n - e.release * sampleRate_);
  auto attackDecaySustain = [&](double i) {
    // With a zero attack or decay its branch is not entered, so neither division sees a zero.
    if (i < attack) return i / attack;
    if (i < attack + decay) return 1.0 - (1.0 - e.sustain) * (i - attack) / decay;
    return static_cast<double>(e.sustain);
  };
  // The release starts from the level reached by then, even in mid-attack, so there is no jump.
  // With 7938 samples, a release of 3528 and sustain 0.6, it falls from 0.6 at sample 4410 to 0 at
  // sample 7937.
  const double releaseFrom = attackDecaySustain(releaseStart);
  const double releaseSpan = n - 1 - releaseStart;
  for (std::size_t k = 0; k < samples_.size(); ++k) {
    const double i = static_cast<double>(k);
    double level;
    if (i < releaseStart) {
      level = attackDecaySustain(i);
    } else {
      // A release of one sample has no span to divide by and goes straight to 0.
      level = releaseSpan > 0 ? releaseFrom * (n - 1 - i) / releaseSpan : 0.0;
    }
    samples_[k] = static_cast<float>(samples_[k] * level);
  }
  return *this;
}

template <class CutoffAt>
void ClipSynth::Filter(float q, CutoffAt cutoffAt) {
  // The low-pass of R. Bristow-Johnson's audio EQ cookbook, in direct form I.
  const double resonance = std::max(0.1, static_cast<double>(q));
  // The last two inputs and outputs, starting as if silence came before the sound.
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // The coefficients are worked out again only when the cutoff moves (every sample of a glide,
  // once for a fixed filter).
  double cutoff = std::numeric_limits<double>::quiet_NaN();
  double b0 = 0, b1 = 0, a1 = 0, a2 = 0;
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    // The NaN start equals nothing, so the first sample always computes the coefficients. The
    // clamp, 10 to 19845 Hz at a 44100 Hz rate, keeps the cutoff below half the sample rate.
    if (const double now = std::clamp(cutoffAt(i), 10.0, 0.45 * sampleRate_); !(now == cutoff)) {
      cutoff = now;
      const double w0 = 2 * static_cast<double>(Mathf::PI) * cutoff / sampleRate_;
      const double cosw = std::cos(w0);
      const double alpha = std::sin(w0) / (2 * resonance);
      const double a0 = 1 + alpha;
      b0 = (1 - cosw) / 2 / a0;
      b1 = (1 - cosw) / a0;
      a1 = -2 * cosw / a0;
      a2 = (1 - alpha) / a0;
    }
    const double x0 = samples_[i];
    // b0 appears twice because this filter's first and third input coefficients are equal. All are
    // already divided by a0.
    const double y0 = b0 * x0 + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x0;
    y2 = y1;
    y1 = y0;
    samples_[i] = static_cast<float>(y0);
  }
}

ClipSynth& ClipSynth::LowPass(float cutoffHz, float q) {
  if (!ValidHz(cutoffHz, "LowPass")) return *this;
  Filter(q, [cutoffHz](std::size_t) { return static_cast<double>(cutoffHz); });
  return *this;
}

ClipSynth& ClipSynth::LowPassSweep(float fromHz, float toHz, float q) {
  if (!ValidHz(fromHz, "LowPassSweep") || !ValidHz(toHz, "LowPassSweep")) return *this;
  // Makes the glide land on toHz at the last sample; 1 stands in for sounds too short to divide
  // by.
  const double last = samples_.size() > 1 ? static_cast<double>(samples_.size() - 1) : 1.0;
  const double ratio = static_cast<double>(toHz) / fromHz;
  // Equal ratios per sample: from 200 to 3200 Hz, the middle of the sound is at 800.
  Filter(q, [&](std::size_t i) { return fromHz * std::pow(ratio, static_cast<double>(i) / last); });
  return *this;
}

ClipSynth& ClipSynth::Gain(float factor) {
  for (float& sample : samples_) sample *= factor;
  return *this;
}

ClipSynth& ClipSynth::Mix(const ClipSynth& other, float atSeconds, float gain) {
  if (other.sampleRate_ != sampleRate_) {
    ReportMisuse(
        fmt::format("ClipSynth.Mix: a {} Hz sound cannot be mixed into a {} Hz one; nothing was mixed",
                    other.sampleRate_, sampleRate_));
    return *this;
  }
  if (!ValidSeconds(atSeconds, "Mix")) return *this;
  const std::size_t offset = SampleCount(atSeconds, sampleRate_);
  if (measuring_) {
    // The end is whichever comes later: 0.5 s mixed in at 0.75 s makes a 1 s sound 1.25 s long.
    measuredCount_ = std::max(measuredCount_, offset + other.sampleCount());
    return *this;
  }
  // Growth is filled with zeros, so an offset past the end leaves a silent gap.
  if (samples_.size() < offset + other.samples_.size()) samples_.resize(offset + other.samples_.size(), 0.0f);
  for (std::size_t i = 0; i < other.samples_.size(); ++i) samples_[offset + i] += gain * other.samples_[i];
  return *this;
}

ClipSynth& ClipSynth::Append(const ClipSynth& other) {
  if (other.sampleRate_ != sampleRate_) {
    ReportMisuse(fmt::format("ClipSynth.Append: a {} Hz sound cannot follow a {} Hz one; nothing was added",
                             other.sampleRate_, sampleRate_));
    return *this;
  }
  if (measuring_) {
    measuredCount_ += other.sampleCount();
    return *this;
  }
  samples_.insert(samples_.end(), other.samples_.begin(), other.samples_.end());
  return *this;
}

ClipSynth& ClipSynth::Trim(float seconds) {
  if (!ValidSeconds(seconds, "Trim")) return *this;
  const std::size_t keep = SampleCount(seconds, sampleRate_);
  if (measuring_) {
    measuredCount_ = std::min(measuredCount_, keep);
  } else if (samples_.size() > keep) {
    samples_.resize(keep);
  }
  return *this;
}

float ClipSynth::peak() const {
  float p = 0;
  for (float sample : samples_) p = std::max(p, std::abs(sample));
  return p;
}

ClipSynth& ClipSynth::Normalize(float peakDbfs) {
  const float p = peak();
  // Silence, and a measured sound, has peak 0 and is skipped to avoid dividing by it. A peak of
  // 0.5 brought to -1.2 dBFS is scaled by about 1.74.
  if (p > 0) Gain(DbToGain(peakDbfs) / p);
  return *this;
}

ClipSynth& ClipSynth::LimitPeak(float peakDbfs) {
  if (peak() > DbToGain(peakDbfs)) Normalize(peakDbfs);
  return *this;
}

std::shared_ptr<AudioClip> ClipSynth::ToClip(std::string name) const {
  // Limits a copy, so this sound keeps its level and can be shaped further.
  ClipSynth limited = *this;
  limited.LimitPeak();
  return std::make_shared<AudioClip>(std::move(name), std::move(limited.samples_), sampleRate_, 1);
}

float ClipSynth::NoteHz(float semitonesFromA4) {
  // Twelve semitones double the frequency; 3 gives about 523.25 Hz.
  return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

float ClipSynth::DbToGain(float db) {
  // Amplitude decibels: 20 dB is a factor of ten, and -6 dB is about 0.5.
  return std::pow(10.0f, db / 20.0f);
}

float ClipSynth::GainToDb(float gain) {
  return gain > 0 ? 20.0f * std::log10(gain) : -std::numeric_limits<float>::infinity();
}

}  // namespace platform
