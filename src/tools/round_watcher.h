#pragma once
// RoundWatcher: keeps a record of every round (result, length, placement on a sinking floor, whether
// the player held the crown at the end of a crown chase, coins after it) for the program's report,
// in the kick-them-off flow, the round HUD's and the crown chase, and the bots that fell out during
// it.

#include <optional>
#include <string>
#include <vector>

#include "core/fall_tracker.h"
#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/engine_system.h"

namespace tools {

struct RoundResult {
  bool won = false;
  double duration = 0;  // from the start button to the result, seconds of game time
  // The place the round HUD shows (1 for a win); none in the kick-them-off flow.
  std::optional<int> placement;
  // Whether the player held the crown when the round was decided; only in the crown chase.
  std::optional<bool> heldCrown;
  // Read when the player leaves the result panel, once the round's coins are in.
  int coinsAfter = 0;
  // The arena registered when the round was decided; empty when none was registered by name.
  std::string arena;
  // The bots that fell out between the start and the result, each at its seconds from the start.
  std::vector<FallTracker::Fall> botFalls{};
};

class RoundWatcher final : public platform::EngineSystem {
 public:
  explicit RoundWatcher(platform::Engine& engine) : engine_(engine) {}
  int order() const override { return static_cast<int>(platform::SystemOrder::Input) - 10; }
  void ReadInput() override;
  void SceneLoaded(int buildIndex) override;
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
  // Whether the round of the scene's HUD has begun or ended; every load builds a new HUD.
  bool hudStarted_ = false;
  bool hudEnded_ = false;
  // Whether the crown chase of the scene has been seen under way or decided.
  bool chaseStarted_ = false;
  bool chaseEnded_ = false;
  // The first of the tracker's falls that belongs to the round under way.
  std::size_t fallsFrom_ = 0;

  void BeginRound();
  void EndRound(RoundResult result);
  void ReadHud();
  void ReadChase();
};

}  // namespace tools
