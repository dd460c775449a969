#pragma once
// The arenas the game can be started in, and the registration of their scenes with an engine:
// build index 0 is the boot scene with the persistent services, build index 1 the arena.

#include <optional>
#include <string_view>

#include "platform/core/engine.h"

namespace scenes {

enum class Arena { Classic, Hexagon, Crown, Tiles, Showroom };

inline constexpr int kBootScene = 0;
inline constexpr int kArenaScene = 1;

std::optional<Arena> ParseArena(std::string_view name);
std::string_view ArenaName(Arena arena);
// Whether this build has the arena's scene.
bool ArenaAvailable(Arena arena);

// Registers build index 0 (boot) and 1 (the arena). The boot scene goes straight on to the arena
// unless the arena cards were asked for.
void RegisterArena(platform::Engine& engine, Arena arena);
// The same with the arena chosen last on the cards (classic when none), and the first boot shows
// the cards: a card's tap registers its arena at index 1 and loads it. Later boots (the restarts
// that go through scene 0) go straight on to the chosen arena.
void RegisterArenaCards(platform::Engine& engine);
// The arena registered at index 1 of this engine; classic when none is.
Arena RegisteredArena(platform::Engine& engine);

// How long the boot scene shows before the arena is loaded.
inline constexpr float kBootSeconds = 0.3f;

// The pieces of the scenes, for tests that want one of them alone. The boot scene is the
// persistent services plus a loader that moves on to the arena, or the arena cards when asked for.
void BuildPersistentServices(platform::Engine& engine);
void BuildBootScene(platform::Engine& engine);

}  // namespace scenes
