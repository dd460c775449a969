#pragma once
// The crown chase: a hexagon floor floating in the sky around (25, -5), the player and eleven bots
// on it, one crown on the holder's head, the arrow at the player's feet that points to the crown,
// the one-minute clock and the win and lose panels. The floor never sinks here; whoever runs off
// an edge falls out of the round.

#include "platform/core/engine.h"
#include "platform/math/vector3.h"

namespace scenes {

inline constexpr int kCrownBotCount = 11;
// The middle of the floor: the point the bots' brains steer by.
inline constexpr platform::Vector3 kCrownFloorCentre{25, 0, -5};
// Where the tiles' tops stand, far over the line below which a character is out (y = -52).
inline constexpr float kCrownFloorTop = 4.0f;
// Seven rings of tiles: about 24 units across, room for twelve to run and for a holder to get
// away for a while, small enough that a chase keeps coming back across the middle.
inline constexpr int kCrownFloorRings = 7;

void BuildCrownArena(platform::Engine& engine);

}  // namespace scenes
