#pragma once
// CatchCrown: one participant of the crown chase. Every searchDelay seconds it checks: without the
// crown it takes it from a robbable holder within stealRadius (and a bot runs straight at the
// nearest robbable holder within searchRadius); with the crown it carries it on its head (and a bot
// runs straight away from the nearest chaser within fleeRadius). Holders are on layer
// kHolderLayer, robbed holders on kRobbedLayer; a steal makes the thief immune for 3 s.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/physics/layers.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform
class HexaPlayerController;

class CatchCrown : public platform::Behaviour {
 public:
  static constexpr int kHolderLayer = 16;
  static constexpr int kRobbedLayer = 17;
  // How long a thief cannot be robbed.
  static constexpr float kImmunitySeconds = 3;

  float stealRadius = 0;
  float fleeRadius = 0;
  float searchRadius = 0;
  platform::LayerMask ownerMask;
  platform::LayerMask nonOwnerMask;
  platform::Ref<HexaPlayerController> controller;
  bool crownOwner = false;
  platform::Ref<platform::GameObject> crown;
  platform::Ref<platform::Transform> head;
  float immunityTimer = 0;
  platform::Vector3 endAngle{-90, 0, 0};
  platform::Ref<platform::Transform> closestEntity;
  platform::Vector3 directionToMove;
  platform::Vector2 decidedDir;
  float searchDelay = 0;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void Check();
  void CheckForCrown();
  void CheckForOwner();
  void CheckForNonOwner();
  void CrownSteal();
  void OnDeath();

 private:
  platform::Routine CheckRoutine(float delay);
  // Hands the x and z of directionToMove to the body: z to Vertical first, then x to Horizontal.
  void Steer();
  bool isPlayer_ = false;
};
