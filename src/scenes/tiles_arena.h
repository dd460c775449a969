#pragma once
// The hidden-path arena: a start platform, a bridge of look-alike tiles over the void in which only
// a hidden path holds, and a finish platform beyond it. Reach the finish to win; a wrong tile drops
// the player into the sea far below. A few bots cross too and show the way by falling.

#include "core/characters_manager.h"
#include "platform/core/engine.h"
#include "platform/math/vector3.h"

namespace scenes {

inline constexpr platform::Vector3 kTilesSpawn = CharactersManager::kPlayerSpawn;
// The bridge: rows run along world +x from the start platform to the finish, columns along z.
inline constexpr int kTilesRows = 10;
inline constexpr int kTilesColumns = 8;
inline constexpr float kTileSize = 1.5f;
inline constexpr float kTileOffset = 1.7f;  // centre to centre: a finger's gap between tiles
inline constexpr int kTilesBotCount = 5;
// The tiles' layer, named "Tile"; the player of this arena stands on a layer of its own.
inline constexpr int kTileLayer = 8;
inline constexpr int kTilesPlayerLayer = 14;

// Where the grid object stands (the centre of tile [0, 0], at the platforms' top).
platform::Vector3 TilesGridOrigin();
// The x at which the finish platform begins.
float TilesFinishX();

void BuildTilesArena(platform::Engine& engine);

}  // namespace scenes
