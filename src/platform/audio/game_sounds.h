#pragma once
// GameSounds: every sound of the game, synthesised once at start-up and shared by every scene:
// short, cheerful effects and a bouncy 120 bpm loop in C major.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

struct GameSounds {
  std::shared_ptr<AudioClip> click;          // buttons
  std::shared_ptr<AudioClip> countdownBeep;  // 3, 2, 1
  std::shared_ptr<AudioClip> countdownGo;    // go!
  std::shared_ptr<AudioClip> whoosh;         // panels, the round starting
  std::shared_ptr<AudioClip> jump;
  std::shared_ptr<AudioClip> wohoo;          // the little cheer of a hop
  std::shared_ptr<AudioClip> kick;
  std::shared_ptr<AudioClip> splash;
  std::shared_ptr<AudioClip> pickup;
  std::shared_ptr<AudioClip> grow;
  std::shared_ptr<AudioClip> shrink;
  std::shared_ptr<AudioClip> hit;
  std::shared_ptr<AudioClip> win;
  std::shared_ptr<AudioClip> death;
  std::shared_ptr<AudioClip> tileVanish;
  std::shared_ptr<AudioClip> music;          // loops seamlessly

  // Made on first use, then the same clips for the rest of the run.
  static const GameSounds& Get();
  // Every clip, for reviewing them together.
  std::vector<std::shared_ptr<AudioClip>> All() const;
};

}  // namespace platform
