#include "tools/round_watcher.h"

#include "arenas/catch_crown.h"
#include "core/arena_choice.h"
#include "core/profile_manager.h"
#include "core/prototype_manager.h"
#include "platform/core/game_object.h"
#include "ui/ui_manager.h"

using namespace platform;
using State = GameManager::GameState;

namespace tools {

namespace {
std::string PlayedArena(Engine& engine) {
  const ArenaChoice* choice = engine.GetSystem<ArenaChoice>();
  return choice ? choice->arena() : std::string();
}

int Cash() {
  return ProfileManager::instance ? ProfileManager::instance->cash : 0;
}

// The last round's coins as they stand; in a scene without a profile (the boot scene between a
// restart and the arena) they are left as last read, not read as none.
void NoteCash(std::vector<RoundResult>& rounds, bool open) {
  if (open && !rounds.empty() && ProfileManager::instance)
    rounds.back().coinsAfter = ProfileManager::instance->cash;
}
}  // namespace

void RoundWatcher::BeginRound() {
  lastOpen_ = false;
  startedAt_ = engine_.timeState().time;
  fallsFrom_ = engine_.GetOrAddSystem<FallTracker>().falls().size();
}

void RoundWatcher::EndRound(RoundResult result) {
  const std::vector<FallTracker::Fall>& falls = engine_.GetOrAddSystem<FallTracker>().falls();
  for (std::size_t i = fallsFrom_; i < falls.size(); ++i) {
    FallTracker::Fall fall = falls[i];
    fall.time -= startedAt_;
    result.botFalls.push_back(fall);
  }
  fallsFrom_ = falls.size();
  rounds_.push_back(std::move(result));
  lastOpen_ = true;
}

void RoundWatcher::SceneLoaded(int) {
  // A reload builds a new HUD, whose round has not begun.
  hudStarted_ = hudEnded_ = false;
  chaseStarted_ = chaseEnded_ = false;
}

void RoundWatcher::ReadChase() {
  const PrototypeManager& round = *PrototypeManager::instance;
  // The chase starts by itself with its scene; the coins that the last round's restart credited
  // are in by then.
  NoteCash(rounds_, lastOpen_);
  if (!chaseStarted_) {
    chaseStarted_ = true;
    BeginRound();
  }
  if (!chaseEnded_ && round.decided()) {
    chaseEnded_ = true;
    // A player who fell out holding the crown has handed it on.
    const bool held =
        round.player && round.player->crownOwner && round.player->gameObject().activeInHierarchy();
    EndRound({round.won(),
              engine_.timeState().time - startedAt_,
              std::nullopt,
              held,
              Cash(),
              PlayedArena(engine_),
              {}});
  }
  NoteCash(rounds_, lastOpen_);
}

void RoundWatcher::ReadHud() {
  UIManager& hud = *UIManager::instance;
  // The countdown shows the in-game panel; the round is over once the HUD has a result.
  if (!hudStarted_ && hud.inGamePanel && hud.inGamePanel->activeSelf()) {
    hudStarted_ = true;
    BeginRound();
  }
  if (hudStarted_ && !hudEnded_ && hud.isGameEnded()) {
    hudEnded_ = true;
    const bool won = hud.winPanel && hud.winPanel->activeSelf();
    EndRound({won,
              engine_.timeState().time - startedAt_,
              hud.botCount,
              std::nullopt,
              Cash(),
              PlayedArena(engine_),
              {}});
  }
  NoteCash(rounds_, lastOpen_);
}

void RoundWatcher::ReadInput() {
  if (UIManager::instance) {
    ReadHud();
    return;
  }
  if (PrototypeManager::instance) {
    ReadChase();
    return;
  }
  if (!GameManager::Instance) return;
  const State state = GameManager::Instance->State();
  if (state != lastState_) {
    const bool playing = GameManager::InPlay(lastState_);
    if (state == State::Countdawn) {
      BeginRound();
    } else if ((state == State::Win || state == State::Loose) && playing) {
      // Only the first result of a round counts; the winner is frozen, so a later death cannot
      // happen in play.
      EndRound({state == State::Win,
                engine_.timeState().time - startedAt_,
                std::nullopt,
                std::nullopt,
                Cash(),
                PlayedArena(engine_),
                {}});
    }
    lastState_ = state;
  }
  NoteCash(rounds_, lastOpen_);
}

void RoundWatcher::Finish() {
  NoteCash(rounds_, lastOpen_);
}

}  // namespace tools
