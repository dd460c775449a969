#pragma once
// LevelManager: draws the round's floor height. It moves the spawn points to the drawn variant's
// height and activates that variant's floor.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/math/vector3.h"

class LevelManager : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> spawnManager;
  std::vector<platform::Vector3> spawnHeightPos;
  std::vector<platform::Ref<platform::GameObject>> tileHeights;

  void Awake() override;
};
