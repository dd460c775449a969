#pragma once
// PowerUps: the effect a pickup gives the character it sits on, for powerupTime seconds: shrunk or
// grown (and then not moved by kicks; grown also kicks harder and weighs more), or firing shots
// from the front muzzle or from all of them. Without an effect it eases back to its own size and
// keeps re-imposing the saved speed, kick and mass on its Controls.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"
#include "platform/math/vector3.h"

namespace platform {
class Rigidbody;
class Transform;
}  // namespace platform
class Controls;

class PowerUps : public platform::Behaviour {
 public:
  // What a grown character kicks with and weighs, whatever its own values.
  static constexpr float kExpandKickRadius = 3;
  static constexpr float kExpandKickForce = 50;
  static constexpr float kExpandMass = 3;
  // Seconds between two shots, and how long a shot lives.
  static constexpr float kRecoil = 0.25f;
  static constexpr double kShotLifetime = 5;

  float powerupTimer = 0;
  float powerupTime = 0;
  platform::Vector3 baseScale;
  platform::Vector3 shrinkScale;
  platform::Vector3 expandScale;
  platform::Vector3 targetScale;
  float speed = 0;
  platform::Ref<Controls> controller;
  float _kickRadius = 0;
  float _kickForce = 0;
  float _speed = 0;
  float _mass = 0;
  std::vector<platform::Ref<platform::Transform>> muzzlePoints;  // the first is the front one
  platform::Prefab bulletPrefab;
  float recoilTimer = 0;
  bool shootFront = false;
  bool shootFourDir = false;
  bool kickImmunity = false;

  void Start() override;
  void Update() override;

  void Shrink();
  void Expand();
  void ShootProjectileFront();
  void ShootProjectileFourDirections();

 private:
  void ResetStats();
  void Fire(const platform::Transform& muzzle);

  // The character's body, whose mass the effects change and restore.
  platform::Ref<platform::Rigidbody> body_;
};
