#pragma once
// SpawnManager: puts the characters of a sinking-floor round on their spawn points: the player when
// the scene starts (the first spawn point then rides along with the player), one bot per further
// spawn point when the countdown begins. The single-colour switch picks the second template pair.

#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"

namespace platform {
class Transform;
}

class SpawnManager : public platform::Behaviour {
 public:
  static platform::Ref<SpawnManager> instance;

  std::vector<platform::Ref<platform::Transform>> spawnPoints;
  std::array<platform::Prefab, 2> botPrefab;     // 0 normal, 1 single-colour
  std::array<platform::Prefab, 2> playerPrefab;  // 0 normal, 1 single-colour
  bool onUnicolor = false;

  void Awake() override;
  void Start() override;

  void SpawnPlayer();
  void SpawnBots();
  void UniColorButton();
};
