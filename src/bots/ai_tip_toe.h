#pragma once
// AITipToe: the tip-toe brain of a Controls bot on a sinking hexagon floor. From the round's start
// it walks straight in for startTimer seconds, then every frame picks the nearest live tile in the
// cone ahead and a random goal point on it, and every searchDelay seconds steers toward that goal.
// Its suicide timer, raised by the player's rank points, runs down from the start; once it is below
// zero the next live tile in view turns the bot away from the "Center" object.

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
class Controls;

class AITipToe : public platform::Behaviour {
 public:
  // Rank points that, added to the start value, make the timer so long that the bot never gives up.
  static constexpr float kNeverGiveUpFrom = 15;
  static constexpr float kNeverGiveUpTimer = 1000;

  platform::Ref<Controls> controller;
  platform::Vector3 directionToMove;
  platform::Vector3 hexCenter;
  platform::Vector2 decidedDir;
  platform::Ref<platform::Transform> closestTile;
  std::vector<platform::Ref<platform::Transform>> safeTiles;
  platform::Vector3 randomPoint;
  platform::Ref<platform::Transform> ground;
  float searchDelay = 0;
  float searchRadius = 0;
  float searchAngle = 0;
  float startTimer = 0;
  float suicideTimer = 0;
  platform::LayerMask hexMask;
  bool canMove = false;

  void Start() override;
  void Update() override;

  void OnGameStarted();
  void FindCenter();
  void FindTiles();
  void FindClosestTile();
  void MoveToDirection();

  static platform::Vector3 RandomPointInBounds(const platform::Bounds& bounds);
  platform::Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

 private:
  platform::Routine SearchTilesWithDelay(float delay);
};
