#pragma once
// The round's particle effects: dust at a walker's feet, the landing ring, the falling trail, the
// splash where a character fell out, coins from a kicked bot, the stars of a bot appearing and the
// confetti of a win. Short and chunky, sized to read from the game camera on a phone.

#include "platform/core/engine.h"
#include "platform/core/prefab.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/render/particle_system.h"

namespace scenes {

// How long a self-destroying burst stays in the scene; no burst particle lives longer.
inline constexpr float kBurstSeconds = 1.5f;

// A small dust puff on a child at the parent's feet; the walker plays it now and then.
platform::ParticleSystem& AddSmokePuff(platform::Engine& engine, platform::Transform& parent);

// A ring of dust at the feet, played by its owner on each landing.
platform::Prefab LandEffectPrefab();
// Streaks trailing a falling character, started and stopped by its owner.
platform::Prefab FlyingEffectPrefab();
// Water splash with white drops where a character fell out; removes itself. The second form
// splashes in another liquid's colour (lava, slime, mud).
platform::Prefab DeathEffectPrefab();
platform::Prefab DeathEffectPrefab(platform::Color liquid);
// Coins popping out of a kicked bot; the kicker removes it.
platform::Prefab MoneyParticlePrefab();
// Stars at a bot's feet as it appears; removes itself.
platform::Prefab SpawnBotEffectPrefab();

// Confetti in the bots' colours raining for about three seconds from `position`, over an area the
// size of the island. Made inactive: activating it (on a win) starts the rain.
platform::GameObject& CreateConfetti(platform::Engine& engine, platform::Vector3 position);

}  // namespace scenes
