#pragma once
// The sinking-floor arena: a floor of hexagon pillars over water at one of three heights, the
// player and eleven bots on it; tiles sink a second after they are touched, and whoever drops into
// the water is out. The round HUD drives it from the start button to the result.

#include "platform/core/engine.h"
#include "platform/math/vector3.h"

namespace scenes {

inline constexpr int kHexBotCount = 11;

void BuildHexagonArena(platform::Engine& engine);

}  // namespace scenes
