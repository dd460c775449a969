#pragma once
// AIHexa: the steering brain of a crown-chase bot on a hexagon floor. Every frame it looks for the
// nearest tile in the cone ahead and draws a goal point on it; every searchDelay seconds it writes
// the way to that goal into the body's axes. An airborne bot that has never seen a tile and is
// far from the middle (25, -5) steers back to it; while suicideTimer is below zero it heads
// straight away from the middle.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/bounds.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/physics/layers.h"

namespace platform {
class Transform;
}
class HexaPlayerController;
struct BotProfile;

class AIHexa : public platform::Behaviour {
 public:
  // The arena's middle the brain steers by, whatever the arena.
  static constexpr float kCenterX = 25;
  static constexpr float kCenterZ = -5;

  platform::Ref<HexaPlayerController> controller;
  platform::Vector2 directions[8];  // set at construction: the four axes, then the four diagonals
  platform::Vector3 directionToMove;
  platform::Vector3 hexCenter;
  platform::Vector2 decidedDir;
  platform::Ref<platform::Transform> closestTile;
  std::vector<platform::Ref<platform::Transform>> safeTiles;
  platform::Ref<platform::Transform> ground;
  float searchDelay = 0;
  float searchRadius = 0;
  float searchAngle = 0;
  float minStoppingDistance = 0;
  float maxStoppingDistance = 0;
  float stoppingDistance = 0;
  bool isBoundConscious = false;
  float minSuicideTime = 0;
  float maxSuicideTime = 0;
  float suicideTimer = 0;
  platform::LayerMask hexMask;

  AIHexa();
  void Start() override;
  void Update() override;

  void OnGameStarted();
  void HexCenter();
  void FindTiles();
  void FindClosestTile();
  void MoveToDirection();

  static platform::Vector3 RandomPointInBounds(const platform::Bounds& bounds);
  void SetProfile(const BotProfile& profile);
  platform::Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

 private:
  platform::Routine SearchTilesWithDelay(float delay);
};
