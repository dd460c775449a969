#pragma once
// The classic arena: a grassy island floating high over the sea, the player in the middle and
// twelve bots around; kick them all off to win.

#include "core/characters_manager.h"
#include "platform/core/engine.h"
#include "platform/math/vector3.h"

namespace scenes {

// Where the player's character appears; the island is centred under it.
inline constexpr platform::Vector3 kClassicSpawn = CharactersManager::kPlayerSpawn;
inline constexpr float kClassicIslandRadius = 9.5f;
inline constexpr int kClassicBotCount = 12;

void BuildClassicArena(platform::Engine& engine);

}  // namespace scenes
