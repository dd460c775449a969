#pragma once
// The sinking-floor arena: a floor of hexagon pillars over water at one of three heights, the
// player and eleven bots on it; tiles sink a second after they are touched, and whoever drops into
// the water is out. The round HUD drives it from the start button to the result.

#include "platform/core/engine.h"
#include "platform/math/vector3.h"

namespace scenes {

// Layers of the tile colliders and of any other surface characters stand on.
inline constexpr int kHexLayer = 10;
inline constexpr int kGroundLayer = 11;

// The floor's tops; LevelManager activates one of them per round.
inline constexpr float kHexFloorTops[] = {6, 8, 10};
inline constexpr float kHexWaterLevel = 2.4f;
// Rings of tiles around the middle one: 91 tiles, about 17 units across.
inline constexpr int kHexRings = 5;
inline constexpr float kHexTileRadius = 1.0f;
inline constexpr int kHexBotCount = 11;

void BuildHexagonArena(platform::Engine& engine);

}  // namespace scenes
