/*
 * Spawns effect copies in world space and schedules their removal at once, so callers have nothing
 * to clean up.
 */
#include "core/fx_manager.h"

#include "platform/core/scene_api.h"

using namespace platform;

Ref<FXManager> FXManager::instance;

void FXManager::Awake() { instance = this; }

void FXManager::SpawnFX(const Transform& origin, const Vector3& offset, const Prefab& FX) {
  GameObject& copy = Instantiate(FX, origin.position() + offset, Quaternion::identity());
  Destroy(copy, kEffectLifetime);
}
