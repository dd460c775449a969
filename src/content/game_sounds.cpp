#include "content/game_sounds.h"

#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "platform/audio/clip_synth.h"
#include "platform/core/content_cache.h"

using namespace platform;

namespace content {

namespace {

// Semitone offsets from A4 for the notes the tunes use.
constexpr float C4 = -9, E4 = -5, F4 = -4, G4 = -2, A4 = 0, B4 = 2, C5 = 3, D5 = 5, E5 = 7, G5 = 10;

float Hz(float semitones) {
  return ClipSynth::NoteHz(semitones);
}

ClipSynth Note(Waveform wave, float semitones, float seconds, float amplitude, const Adsr& envelope) {
  return ClipSynth::Tone(wave, Hz(semitones), seconds, amplitude).Envelope(envelope);
}

ClipSynth MakeClick() {
  // A bright 40 ms tick: a high triangle with a tiny noise transient.
  auto tick = ClipSynth::Tone(Waveform::Triangle, 1800, 0.04f, 0.8f).Envelope({0.001f, 0.015f, 0.3f, 0.02f});
  tick.Mix(ClipSynth::Noise(0.008f, 0.3f, 7).LowPass(6000).Envelope({0.0005f, 0.003f, 0.2f, 0.004f}));
  return tick;
}

ClipSynth MakeBeep(float semitones, float seconds) {
  auto beep = Note(Waveform::Square, semitones, seconds, 0.5f, {0.003f, 0.04f, 0.6f, 0.06f});
  beep.Mix(Note(Waveform::Sine, semitones + 12, seconds, 0.3f, {0.003f, 0.04f, 0.5f, 0.06f}));
  beep.LowPass(5000);
  return beep;
}

ClipSynth MakeWhoosh() {
  return ClipSynth::Noise(0.45f, 1, 11).LowPassSweep(300, 2500, 1.2f).Envelope({0.18f, 0.1f, 0.6f, 0.15f});
}

ClipSynth MakeJump() {
  return ClipSynth::Sweep(Waveform::Square, 260, 820, 0.2f, 0.5f)
      .LowPass(3500)
      .Envelope({0.004f, 0.06f, 0.6f, 0.08f});
}

ClipSynth MakeWohoo() {
  // Two vowel-like glides ("woo", "hoo"): a saw through a resonant filter that opens and closes.
  auto woo = ClipSynth::Sweep(Waveform::Saw, 240, 360, 0.16f, 0.6f).LowPassSweep(500, 1400, 2.5f);
  woo.Envelope({0.02f, 0.04f, 0.8f, 0.05f});
  auto hoo = ClipSynth::Sweep(Waveform::Saw, 420, 300, 0.26f, 0.6f).LowPassSweep(1500, 600, 2.5f);
  hoo.Envelope({0.02f, 0.06f, 0.8f, 0.12f});
  woo.Mix(hoo, 0.15f);
  return woo;
}

ClipSynth MakeKick() {
  // A low thud that drops in pitch, with a snap on top.
  auto thud = ClipSynth::Sweep(Waveform::Sine, 150, 45, 0.22f, 1).Envelope({0.002f, 0.08f, 0.4f, 0.1f});
  thud.Mix(ClipSynth::Noise(0.03f, 0.6f, 3).LowPass(4000).Envelope({0.001f, 0.01f, 0.3f, 0.015f}));
  return thud;
}

ClipSynth MakeSplash() {
  auto body =
      ClipSynth::Noise(0.7f, 1, 21).LowPassSweep(3000, 500, 0.9f).Envelope({0.01f, 0.15f, 0.5f, 0.4f});
  body.Mix(ClipSynth::Sweep(Waveform::Sine, 600, 180, 0.12f, 0.4f).Envelope({0.002f, 0.04f, 0.5f, 0.05f}));
  return body;
}

ClipSynth MakeArpeggio(std::initializer_list<float> notes, float step, Waveform wave, float tail = 0.25f) {
  ClipSynth out = ClipSynth::Silence(0.01f);
  float at = 0;
  for (float n : notes) {
    out.Mix(Note(wave, n, step + tail, 0.45f, {0.004f, 0.05f, 0.6f, tail}), at);
    out.Mix(Note(Waveform::Sine, n + 12, step + tail, 0.2f, {0.004f, 0.05f, 0.5f, tail}), at);
    at += step;
  }
  out.LowPass(6000);
  return out;
}

// The little arpeggio of a bot popping in, one take of it: shifted by a fraction of a semitone and
// through its own cutoff. Bots arrive in quick bursts, so it sits well under the countdown.
constexpr float kSpawnPeakDbfs = -11;

ClipSynth MakeSpawnTake(float semitones, float cutoffHz) {
  ClipSynth out = ClipSynth::Silence(0.01f);
  float at = 0;
  for (float n : {C5, E5, G5}) {
    out.Mix(Note(Waveform::Triangle, n + semitones, 0.16f, 0.45f, {0.004f, 0.04f, 0.5f, 0.1f}), at);
    out.Mix(Note(Waveform::Square, n + semitones + 12, 0.12f, 0.12f, {0.003f, 0.03f, 0.4f, 0.08f}), at);
    at += 0.06f;
  }
  out.LowPass(cutoffHz).Normalize(kSpawnPeakDbfs);
  return out;
}

ClipSynth MakeHit() {
  auto hit = ClipSynth::Sweep(Waveform::Square, 500, 120, 0.15f, 0.5f)
                 .LowPass(2500)
                 .Envelope({0.001f, 0.03f, 0.5f, 0.08f});
  hit.Mix(ClipSynth::Noise(0.05f, 0.5f, 5).LowPass(3000).Envelope({0.001f, 0.01f, 0.4f, 0.03f}));
  return hit;
}

ClipSynth MakeDeath() {
  // A falling "wah-wah": a saw gliding down through a resonant filter that closes.
  auto wah = ClipSynth::Sweep(Waveform::Saw, 330, 110, 0.9f, 0.7f).LowPassSweep(1800, 250, 3.0f);
  wah.Envelope({0.01f, 0.2f, 0.8f, 0.3f});
  return wah;
}

ClipSynth MakeTileVanish() {
  auto pop =
      ClipSynth::Sweep(Waveform::Triangle, 700, 250, 0.18f, 0.6f).Envelope({0.002f, 0.05f, 0.5f, 0.08f});
  pop.Mix(ClipSynth::Noise(0.15f, 0.25f, 9).LowPassSweep(2500, 400).Envelope({0.005f, 0.05f, 0.4f, 0.08f}));
  return pop;
}

// A tile about to sink: two soft wooden knocks a little apart, the second a tone lower, over a short
// low rattle. Kept well down: a crowd wakes several tiles at once.
constexpr float kTileWarningPeakDbfs = -12;

ClipSynth MakeTileWarning() {
  ClipSynth out = ClipSynth::Silence(0.3f);
  out.Mix(ClipSynth::Noise(0.22f, 0.35f, 17).LowPass(700).Envelope({0.01f, 0.05f, 0.5f, 0.1f}));
  float at = 0.0f;
  for (float hz : {880.0f, 740.0f}) {
    out.Mix(ClipSynth::Tone(Waveform::Triangle, hz, 0.05f, 0.7f).Envelope({0.001f, 0.02f, 0.3f, 0.025f}), at);
    out.Mix(ClipSynth::Noise(0.012f, 0.25f, 23).LowPass(3500).Envelope({0.0005f, 0.004f, 0.2f, 0.006f}), at);
    at += 0.11f;
  }
  out.Normalize(kTileWarningPeakDbfs);
  return out;
}

// A burning fuse, 0.6 s that loop: a soft high hiss with eleven crackles at uneven times, each
// its own noise burst, so that the repeat is not heard as a beat.
constexpr float kFuseSeconds = 0.6f;

ClipSynth MakeFuse() {
  auto fuse = ClipSynth::Noise(kFuseSeconds, 0.12f, 31).LowPassSweep(7000, 5000);
  constexpr float kCrackles[] = {0.02f, 0.07f, 0.11f, 0.19f, 0.23f, 0.3f, 0.36f, 0.41f, 0.47f, 0.52f, 0.56f};
  int seed = 40;
  for (float at : kCrackles) {
    fuse.Mix(ClipSynth::Noise(0.012f, 0.5f, seed++).LowPass(5500).Envelope({0.0005f, 0.004f, 0.2f, 0.006f}), at);
  }
  // Cut at its length: the hiss has no seam to hear where the loop starts again.
  fuse.Trim(kFuseSeconds);
  return fuse;
}

ClipSynth MakeBlast() {
  // A deep boom that drops in pitch under a burst of noise closing from bright to dull, with a
  // rumble tail.
  auto boom = ClipSynth::Sweep(Waveform::Sine, 110, 32, 0.8f, 1).Envelope({0.003f, 0.15f, 0.6f, 0.5f});
  boom.Mix(ClipSynth::Noise(0.9f, 0.9f, 51).LowPassSweep(5000, 200, 1.1f).Envelope({0.002f, 0.12f, 0.45f, 0.5f}));
  boom.Mix(ClipSynth::Noise(0.04f, 0.7f, 52).LowPass(8000).Envelope({0.0005f, 0.01f, 0.3f, 0.02f}));
  return boom;
}

// How loud each part of the loop plays; 0 leaves a part out.
struct Arrangement {
  float bass = 0.55f;
  float chords = 0.07f;
  float tune = 0.16f;
  float hat = 0.12f;
  float cutoffHz = 0;  // a low-pass over the whole loop; 0 for none
  float gain = 0.8f;
};

ClipSynth MakeMusic(const Arrangement& parts) {
  // Four bars of 4/4 at 120 bpm: C, Am, F, G; bass on the beats, chord stabs off the beat, a
  // square-wave tune and a soft hat, kept quiet so that effects sit on top.
  constexpr float kBeat = 0.5f;
  constexpr int kBars = 4;
  const std::array<std::array<float, 3>, kBars> chords{
      {{C4, E4, G4}, {A4 - 12, C4, E4}, {F4, A4, C5}, {G4, B4, D5}}};
  const std::array<float, kBars> roots{C4 - 24, A4 - 36, F4 - 24, G4 - 24};
  const std::array<float, 16> tune{E5, G5, E5, C5, A4, C5, E5, C5, F4 + 12, A4, C5, A4, G4, B4, D5, G5};
  ClipSynth song = ClipSynth::Silence(kBeat * 4 * kBars);
  for (int bar = 0; bar < kBars; ++bar) {
    for (int beat = 0; beat < 4; ++beat) {
      const float at = (bar * 4 + beat) * kBeat;
      if (parts.bass > 0)
        song.Mix(Note(Waveform::Triangle, roots[bar], kBeat * 0.9f, parts.bass, {0.005f, 0.08f, 0.6f, 0.1f}),
                 at);
      for (float n : chords[bar]) {
        if (parts.chords <= 0) break;
        song.Mix(Note(Waveform::Square, n, kBeat * 0.35f, parts.chords, {0.004f, 0.05f, 0.4f, 0.06f}),
                 at + kBeat / 2);
      }
      if (parts.tune > 0)
        song.Mix(Note(Waveform::Square, tune[bar * 4 + beat], kBeat * 0.8f, parts.tune,
                      {0.005f, 0.06f, 0.55f, 0.12f}),
                 at);
      for (int half = 0; half < 2 && parts.hat > 0; ++half) {
        song.Mix(ClipSynth::Noise(0.04f, parts.hat, 100 + bar * 8 + beat * 2 + half)
                     .Envelope({0.001f, 0.01f, 0.2f, 0.02f}),
                 at + half * kBeat / 2);
      }
    }
  }
  if (parts.cutoffHz > 0) song.LowPass(parts.cutoffHz);
  song.Gain(parts.gain).LimitPeak();
  // Notes ringing past the last beat would grow the clip; the loop must be exactly four bars.
  song.Trim(kBeat * 4 * kBars);
  return song;
}

// Every clip's length and, once synthesised, its samples, for the whole process: a second engine,
// a reloaded scene or a repeated load shares them instead of running a recipe again.
struct ProcessSound {
  ClipSynth::Extent extent;
  AudioClip::Samples samples;
};
std::mutex soundsMutex;
std::size_t synthesisedCount = 0;

std::map<std::string, ProcessSound, std::less<>>& ProcessSounds() {
  static auto* sounds = new std::map<std::string, ProcessSound, std::less<>>();
  return *sounds;
}

// A clip that knows its length now and synthesises its samples when first read, with its peaks
// limited as ClipSynth::ToClip limits them.
std::shared_ptr<AudioClip> Deferred(const std::string& name, std::function<ClipSynth()> recipe) {
  ClipSynth::Extent extent;
  {
    std::lock_guard lock(soundsMutex);
    auto [at, added] = ProcessSounds().try_emplace(name);
    if (added) at->second.extent = ClipSynth::Measure(recipe);
    extent = at->second.extent;
  }
  auto synthesise = [name, recipe = std::move(recipe)]() -> AudioClip::Samples {
    {
      std::lock_guard lock(soundsMutex);
      if (const auto& made = ProcessSounds()[name].samples) return made;
    }
    ClipSynth sound = recipe();
    sound.LimitPeak();
    auto made = std::make_shared<const std::vector<float>>(sound.samples());
    std::lock_guard lock(soundsMutex);
    ProcessSound& kept = ProcessSounds()[name];
    if (!kept.samples) {
      kept.samples = std::move(made);
      ++synthesisedCount;
    }
    return kept.samples;
  };
  return std::make_shared<AudioClip>(name, extent.samples, extent.sampleRate, 1, std::move(synthesise));
}

}  // namespace

GameSounds GameSounds::Make() {
  GameSounds s;
  s.click = Deferred("click", MakeClick);
  s.countdownBeep = Deferred("countdown_beep", [] { return MakeBeep(A4, 0.18f); });
  s.countdownGo = Deferred("countdown_go", [] { return MakeBeep(A4 + 12, 0.45f); });
  s.countdown = Deferred("countdown", [] {
    auto sequence = ClipSynth::Silence(4.2f);
    for (float at : {0.5f, 1.5f, 2.5f}) sequence.Mix(MakeBeep(A4, 0.18f), at);
    sequence.Mix(MakeBeep(A4 + 12, 0.45f), 3.5f);
    return sequence;
  });
  s.whoosh = Deferred("whoosh", MakeWhoosh);
  s.jump = Deferred("jump", MakeJump);
  s.wohoo = Deferred("wohoo", MakeWohoo);
  s.kick = Deferred("kick", MakeKick);
  s.splash = Deferred("splash", MakeSplash);
  s.pickup = Deferred("pickup", [] { return MakeArpeggio({C5, E5, G5}, 0.06f, Waveform::Square, 0.1f); });
  s.spawnBot = Deferred("spawn_bot", [] { return MakeSpawnTake(0, 3200); });
  s.spawnBotTakes = {Deferred("spawn_bot_low", [] { return MakeSpawnTake(-0.7f, 2400); }),
                     Deferred("spawn_bot_high", [] { return MakeSpawnTake(0.6f, 4200); }),
                     Deferred("spawn_bot_soft", [] { return MakeSpawnTake(0.25f, 1800); })};
  std::vector<Ref<AudioClip>> takes;
  for (const auto& take : s.spawnBotTakes) takes.emplace_back(take.get());
  s.spawnBot->SetVariants(std::move(takes));
  s.grow = Deferred("grow", [] {
    return ClipSynth::Sweep(Waveform::Triangle, 200, 700, 0.45f, 0.6f, SweepCurve::Exponential)
        .Envelope({0.02f, 0.1f, 0.7f, 0.12f});
  });
  s.shrink = Deferred("shrink", [] {
    return ClipSynth::Sweep(Waveform::Triangle, 800, 220, 0.45f, 0.6f).Envelope({0.02f, 0.1f, 0.7f, 0.12f});
  });
  s.hit = Deferred("hit", MakeHit);
  s.win = Deferred("win", [] {
    return MakeArpeggio({C4 + 12, E4 + 12, G4 + 12, C5 + 12}, 0.13f, Waveform::Square, 0.45f);
  });
  s.death = Deferred("death", MakeDeath);
  s.fuse = Deferred("fuse", MakeFuse);
  s.blast = Deferred("blast", MakeBlast);
  s.tileVanish = Deferred("tile_vanish", MakeTileVanish);
  s.tileWarning = Deferred("tile_warning", MakeTileWarning);
  s.music = Deferred("music", [] { return MakeMusic({}); });
  // The menu's version: the bass and a muted tune through a dull filter, no hat or stabs.
  s.menuMusic = Deferred("menu_music", [] {
    return MakeMusic({.bass = 0.45f, .chords = 0, .tune = 0.12f, .hat = 0, .cutoffHz = 1400, .gain = 0.8f});
  });
  return s;
}

std::size_t GameSounds::ClipsSynthesised() {
  std::lock_guard lock(soundsMutex);
  return synthesisedCount;
}

const GameSounds& GameSounds::Of(Engine& engine) {
  return *ContentCache::Of(engine).Get<const GameSounds>(
      "Game Sounds", [] { return std::make_shared<const GameSounds>(Make()); });
}

std::vector<std::shared_ptr<AudioClip>> GameSounds::All() const {
  std::vector<std::shared_ptr<AudioClip>> all{click, countdownBeep, countdownGo, countdown, whoosh, jump,      wohoo,
                                              kick,  splash,        pickup,      grow,   shrink,    hit,
                                              win,   death,         tileVanish,  tileWarning, music,  menuMusic, spawnBot,
                                              fuse,  blast};
  all.insert(all.end(), spawnBotTakes.begin(), spawnBotTakes.end());
  return all;
}

}  // namespace content
