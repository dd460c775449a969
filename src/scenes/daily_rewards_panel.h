#pragma once
// The daily reward calendar as both arenas show it, on a canvas of its own above the menu and the
// HUD: seven day cards, the reward on offer in large, the claim button and a close button, every
// field of DailyRewards and its seven Reward cells wired. The panel starts hidden.

#include "platform/core/engine.h"

class DailyRewards;

namespace scenes {

DailyRewards& BuildDailyRewards(platform::Engine& engine);

}  // namespace scenes
