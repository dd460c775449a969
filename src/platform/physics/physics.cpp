/*
 * Forwards each static call to the physics world of the current engine, looked up afresh every
 * time. With no current engine, setters do nothing and queries find nothing.
 */
#include "platform/physics/physics.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace platform {

namespace {
PhysicsWorld* World() {
  Engine* engine = Engine::Current();
  // Of adds the world to an engine that has none yet, so even a getter can create it.
  return engine ? &PhysicsWorld::Of(*engine) : nullptr;
}
}  // namespace

Vector3 Physics::gravity() {
  PhysicsWorld* world = World();
  // The fallback equals the gravity a new world starts with.
  return world ? world->gravity() : Vector3{0.0f, -9.81f, 0.0f};
}

void Physics::SetGravity(const Vector3& value) {
  if (PhysicsWorld* world = World()) world->SetGravity(value);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld* world = World()) world->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* world = World();
  return world && world->GetIgnoreLayerCollision(a, b);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
  PhysicsWorld* world = World();
  return world ? world->OverlapSphere(center, radius, mask, triggers) : std::vector<Collider*>{};
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
  // Cleared before the lookup, so that without an engine a reused hit keeps no old collider.
  hit = RaycastHit{};
  PhysicsWorld* world = World();
  return world && world->Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Physics::CheckSphere(const Vector3& center, float radius, LayerMask mask,
                          QueryTriggerInteraction triggers) {
  PhysicsWorld* world = World();
  // Stops at the first touch, where OverlapSphere collects and sorts every one.
  return world && world->CheckSphere(center, radius, mask, triggers);
}

}  // namespace platform
