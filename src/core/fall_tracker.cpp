/*
 * Pairs a bot's fall with its latest strike by instance ID, both timed on the engine's scaled
 * clock. Strikes are cleared with each scene; falls accumulate.
 */
#include "core/fall_tracker.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"

using namespace platform;

void FallTracker::NoteStrike(const GameObject& bot) {
  Engine& engine = CurrentEngine();
  engine.GetOrAddSystem<FallTracker>().Strike(bot.GetInstanceID(), engine.timeState().time);
}

void FallTracker::NoteFall(const GameObject& bot) {
  Engine& engine = CurrentEngine();
  engine.GetOrAddSystem<FallTracker>().Fell(bot.GetInstanceID(), engine.timeState().time);
}

void FallTracker::SceneLoaded(int) {
  lastStrike_.clear();
}

void FallTracker::Strike(std::uint64_t botId, double now) {
  lastStrike_[botId] = now;
}

void FallTracker::Fell(std::uint64_t botId, double now) {
  Fall fall{.time = now};
  if (const auto found = lastStrike_.find(botId); found != lastStrike_.end()) {
    fall.sinceStrike = now - found->second;
    // Struck at 10.0 and out at 13.5 gives 3.5, which credits the player; out at 14.5 gives 4.5,
    // which does not.
    fall.byPlayer = *fall.sinceStrike <= kStrikeWindowSeconds;
    lastStrike_.erase(found);
  }
  falls_.push_back(fall);
}
