#pragma once
// FXManager: the scene's bank of effect templates and the one way to spawn a short-lived effect.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"
#include "platform/math/vector3.h"

namespace platform {
class Transform;
}

class FXManager : public platform::Behaviour {
 public:
  static platform::Ref<FXManager> instance;

  platform::Prefab kickHitFX;
  std::vector<platform::Prefab> splashFX;  // one per floor theme
  platform::Prefab cashFX;
  platform::Prefab magicPoofFX;
  int splashNum = 0;

  // How long a spawned effect lives before it is destroyed.
  static constexpr double kEffectLifetime = 1.5;

  void Awake() override;

  // A copy of `FX` at the origin's position plus `offset`, unrotated and not attached to the
  // origin, destroyed 1.5 s later.
  void SpawnFX(const platform::Transform& origin, const platform::Vector3& offset, const platform::Prefab& FX);
};
