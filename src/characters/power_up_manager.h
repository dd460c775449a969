#pragma once
// PowerUpManager: keeps the arena's pickups coming: four at the start, and a new one 5 to 7 s after
// each is taken, of a random kind at a random point of the spawn box.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"
#include "platform/core/routine.h"

namespace platform {
class BoxCollider;
class Transform;
}  // namespace platform

class PowerUpManager : public platform::Behaviour {
 public:
  static platform::Ref<PowerUpManager> instance;

  static constexpr int kStartPickups = 4;
  static constexpr float kRespawnMin = 5;
  static constexpr float kRespawnMax = 7;

  std::vector<platform::Ref<platform::Transform>> hexPositions;  // kept for the scene; unused
  std::vector<platform::Prefab> powerUpPrefabs;                   // one per kind
  platform::Ref<platform::BoxCollider> spawnArea;

  void Awake() override;
  void Start() override;

  // A new pickup after 5 to 7 s.
  void SpawnRandomPowerUp();

 private:
  platform::Routine SpawnPowerUp(float delay);
};
