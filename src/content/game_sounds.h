#pragma once
// GameSounds: every sound of the game, made once per engine and shared by every scene: short,
// cheerful effects and a bouncy 120 bpm loop in C major. Each clip knows its length from the start
// and is synthesised only when something reads its samples (a real audio device playing it, a
// test), once per process.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {
class Engine;
}

namespace content {

struct GameSounds {
  std::shared_ptr<platform::AudioClip> click;          // buttons
  std::shared_ptr<platform::AudioClip> countdownBeep;  // 3, 2, 1
  std::shared_ptr<platform::AudioClip> countdownGo;    // go!
  // The whole "3, 2, 1, go!" in one clip: a beep at 0.5, 1.5 and 2.5 s and the go at 3.5 s.
  std::shared_ptr<platform::AudioClip> countdown;
  std::shared_ptr<platform::AudioClip> whoosh;         // panels, the round starting
  std::shared_ptr<platform::AudioClip> jump;
  std::shared_ptr<platform::AudioClip> wohoo;          // the little cheer of a hop
  std::shared_ptr<platform::AudioClip> kick;
  std::shared_ptr<platform::AudioClip> splash;
  std::shared_ptr<platform::AudioClip> pickup;
  // A bot arriving; quiet, and each play picks one of its takes (spawnBotTakes are its variants).
  std::shared_ptr<platform::AudioClip> spawnBot;
  std::vector<std::shared_ptr<platform::AudioClip>> spawnBotTakes;
  std::shared_ptr<platform::AudioClip> grow;
  std::shared_ptr<platform::AudioClip> shrink;
  std::shared_ptr<platform::AudioClip> hit;
  std::shared_ptr<platform::AudioClip> win;
  std::shared_ptr<platform::AudioClip> death;
  std::shared_ptr<platform::AudioClip> tileVanish;
  std::shared_ptr<platform::AudioClip> tileWarning;  // a tile about to sink; quiet
  std::shared_ptr<platform::AudioClip> fuse;   // a bomb's burning fuse; loops
  std::shared_ptr<platform::AudioClip> blast;  // a bomb going off
  std::shared_ptr<platform::AudioClip> music;          // loops seamlessly
  std::shared_ptr<platform::AudioClip> menuMusic;      // the same tune, soft and sparse, for the menu

  // The engine's set, made on its first use and kept in the engine's content cache.
  static const GameSounds& Of(platform::Engine& engine);
  // A fresh set of clips, each synthesised when its samples are first read (or sharing the samples
  // this process has already made).
  static GameSounds Make();
  // How many clips this process has synthesised.
  static std::size_t ClipsSynthesised();
  // Every clip, for reviewing them together.
  std::vector<std::shared_ptr<platform::AudioClip>> All() const;
};

}  // namespace content
