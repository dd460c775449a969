#pragma once
// RoundWatcher: keeps a record of every round of the kick-them-off flow (result, length, coins
// after it) for the program's report. Autopilot: plays that flow like a player would, for demos,
// soak tests and benchmarks: presses start, steers the player at the nearest bot from the middle's
// side so that its kicks send bots outwards, and presses continue on the result panel.

#include <optional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/math/vector3.h"

namespace scenes {

struct RoundResult {
  bool won = false;
  double duration = 0;  // from the start button to the result, seconds of game time
  // Read when the player leaves the result panel, once the round's coins are in.
  int coinsAfter = 0;
};

class RoundWatcher final : public platform::EngineSystem {
 public:
  explicit RoundWatcher(platform::Engine& engine) : engine_(engine) {}
  int order() const override { return static_cast<int>(platform::SystemOrder::Input) - 10; }
  void ReadInput() override;
  // Rounds with a result; the coins of the last one are final once the next begins or the run ends.
  const std::vector<RoundResult>& rounds() const { return rounds_; }
  // Re-reads the coins of the last round (called at the end of a run).
  void Finish();

 private:
  platform::Engine& engine_;
  std::vector<RoundResult> rounds_;
  GameManager::GameState lastState_ = GameManager::GameState::Menu;
  double startedAt_ = 0;
  bool lastOpen_ = false;  // the last round's coins may still change (its panel is up)
};

class Autopilot final : public platform::EngineSystem {
 public:
  explicit Autopilot(platform::Engine& engine) : engine_(engine) {}
  // Before the UI system reads its forced joystick and delivers clicks.
  int order() const override { return static_cast<int>(platform::SystemOrder::Input) + 10; }
  void ReadInput() override;

  // How long a screen shows before the autopilot presses on, like a player reading it.
  static constexpr double kReadSeconds = 1.2;
  // The player keeps this far inside the island's rim.
  static constexpr float kSafeRadius = 6.8f;

  // Where the stick points for a player at `player` going for a bot at `bot` on an island whose
  // middle is `centre`: x is the horizontal axis, z the vertical one; length 1 or 0.
  static platform::Vector3 Steer(platform::Vector3 player, platform::Vector3 bot, platform::Vector3 centre);

 private:
  void Press(const char* what);
  platform::Engine& engine_;
  double screenSince_ = -1;
  int screen_ = -1;
};

}  // namespace scenes
