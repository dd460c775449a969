#pragma once
// GameManager: the round state of the menu-driven flow (menu, countdown, game, win or loss) and
// the player's preferences every other part reads: sounds, name tags, name, rank points and the
// number of finished rounds. Values come from the stored settings and are written back at once.

#include <cstddef>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class GameManager : public platform::Behaviour {
 public:
  // "Countdawn" and "Loose" are the design's spellings, kept on purpose.
  enum class GameState { Menu = 0, Countdawn = 1, Game = 2, Win = 3, Loose = 4 };

  static platform::Ref<GameManager> Instance;

  // The name field takes this many characters (not bytes). A stored name is shown and used cut to
  // it and made valid UTF-8; the store keeps what it holds until the player enters a name.
  static constexpr std::size_t kNameCharacterLimit = 16;

  GameState gameState = GameState::Menu;
  platform::Ref<platform::AudioClip> diedSfx;
  platform::Ref<platform::AudioClip> platformDissapearSfx;  // the design's spelling, kept on purpose
  platform::Ref<platform::AudioClip> winSfx;
  platform::Ref<platform::GameObject> confettiParticles;
  platform::Ref<platform::AudioClip> waterDropSfx;
  bool soundsOn = true;
  std::string playerName = "Player";
  int rank = 0;
  int sessionsCount = 0;
  float levelTimer = 0;
  bool performanceMode = false;
  bool namesOn = true;

  bool SoundsOn() const { return soundsOn; }
  const std::string& PlayerName() const { return playerName; }
  int Rank() const { return rank; }
  GameState State() const { return gameState; }
  // The countdown or the game: from the start button to the result.
  static bool InPlay(GameState state) { return state == GameState::Countdawn || state == GameState::Game; }
  int SessionsCount() const { return sessionsCount; }
  float LevelTimer() const { return levelTimer; }
  bool PerformanceMode() const { return performanceMode; }
  bool NamesOn() const { return namesOn; }

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  void GameStart();
  void OnDeath();
  void ToggleSound();
  void ToggleNames();
  void SavePlayerName(const std::string& pn);
  void AddRank(int amount);
  void IncrementSessionsCount();

 private:
  platform::Routine PlayIntro();
  void OnWin();
  void PlayDiedSfx();
};
