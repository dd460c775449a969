#pragma once
// AI: the tile-seeking brain of a Controls bot. After its start delay it looks every frame for the
// nearest live hexagon tile and turns right, left or not at all toward it, writing only Horizontal.
// The bot roster also finds bots by this component to name them; a disabled AI does nothing.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/layers.h"

namespace platform {
class Transform;
}
class Controls;

class AI : public platform::Behaviour {
 public:
  platform::Ref<Controls> control;
  float leftSearchAngle = 0;
  float rightSearchAngle = 0;
  float searchRadius = 0;
  platform::Ref<platform::Transform> origin;
  platform::LayerMask hexMask;
  platform::Ref<platform::Transform> closestHex;
  float startTimer = 0;

  void Start() override;
  void Update() override;

  void FindClosestTiles();
  void CountTiles();
};
