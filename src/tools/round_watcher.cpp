#include "tools/round_watcher.h"

#include "core/profile_manager.h"

using namespace platform;
using State = GameManager::GameState;

namespace tools {

namespace {
int Cash() {
  return ProfileManager::instance ? ProfileManager::instance->cash : 0;
}
}  // namespace

void RoundWatcher::ReadInput() {
  if (!GameManager::Instance) return;
  const State state = GameManager::Instance->State();
  if (state != lastState_) {
    const bool playing = GameManager::InPlay(lastState_);
    if (state == State::Countdawn) {
      lastOpen_ = false;
      startedAt_ = engine_.timeState().time;
    } else if ((state == State::Win || state == State::Loose) && playing) {
      // Only the first result of a round counts; the winner is frozen, so a later death cannot
      // happen in play.
      rounds_.push_back({state == State::Win, engine_.timeState().time - startedAt_, Cash()});
      lastOpen_ = true;
    }
    lastState_ = state;
  }
  if (lastOpen_ && !rounds_.empty()) rounds_.back().coinsAfter = Cash();
}

void RoundWatcher::Finish() {
  if (lastOpen_ && !rounds_.empty()) rounds_.back().coinsAfter = Cash();
}

}  // namespace tools
