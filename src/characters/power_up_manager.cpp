/*
 * Spawns pickups through one coroutine: Start launches it with no delay, and SpawnRandomPowerUp,
 * which a taken PowerUp calls, with a random one.
 */
#include "characters/power_up_manager.h"

#include "bots/tile_search.h"
#include "platform/core/random.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/math/quaternion.h"
#include "platform/physics/collider.h"

using namespace platform;

Ref<PowerUpManager> PowerUpManager::instance;

void PowerUpManager::Awake() {
  instance = this;
}

void PowerUpManager::Start() {
  for (int i = 0; i < kStartPickups; ++i) StartCoroutine(SpawnPowerUp(0));
}

void PowerUpManager::SpawnRandomPowerUp() {
  StartCoroutine(SpawnPowerUp(Random::Range(kRespawnMin, kRespawnMax)));
}

Routine PowerUpManager::SpawnPowerUp(float delay) {
  co_await WaitForSeconds{delay};
  // Checked after the wait; without prefabs or a spawn box the coroutine ends and no pickup
  // appears.
  if (powerUpPrefabs.empty() || !spawnArea) co_return;
  // Relies on the integer Range leaving out its upper bound, as size() itself is no valid index.
  const int kind = Random::Range(0, static_cast<int>(powerUpPrefabs.size()));
  const Vector3 point = tile_search::RandomPointInBounds(spawnArea->bounds());
  Instantiate(powerUpPrefabs[static_cast<std::size_t>(kind)], point, Quaternion::identity());
}
