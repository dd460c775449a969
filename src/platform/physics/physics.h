#pragma once
// Physics: what game code asks of the simulation without naming it: gravity, the layer collision
// matrix, sphere and ray queries, all on the current engine's world. Collision: what a behaviour is
// told about a touch of two solid colliders.

#include <vector>

#include "platform/math/vector3.h"
#include "platform/physics/layers.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { Collide, Ignore };

struct ContactPoint {
  Vector3 point;
  // Points from the other collider towards this one.
  Vector3 normal;
  // Negative while the shapes overlap.
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Seen from the receiving side: the other collider, its object and its rigid body (if any).
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  // Total impulse the solver applied to this side in the step.
  Vector3 impulse;
  // This side's velocity less the other's, as they were before the step that told this: at an
  // enter, how fast they met. A character counts with the velocity of its last Move.
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;
  int contactCount() const { return static_cast<int>(contacts.size()); }
};

// The nearest surface a ray met.
struct RaycastHit {
  Vector3 point;
  // Out of the surface, towards where the ray came from.
  Vector3 normal;
  // From the ray's origin to the point.
  float distance = 0;
  Collider* collider = nullptr;
};

class Physics {
 public:
  static Vector3 gravity();
  static void SetGravity(const Vector3& value);

  // Whether colliders on layers a and b pass through each other; all pairs collide by default.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // Every collider on a layer of `mask` that touches the sphere, in creation order. An object's
  // layer is read at each step: one moved to another layer is found under it from the next step.
  static std::vector<Collider*> OverlapSphere(
      const Vector3& center, float radius, LayerMask mask = LayerMask::Everything(),
      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // The nearest collider on a layer of `mask` that the ray from `origin` along `direction` meets
  // within `maxDistance`; a ray starting inside a shape does not see that shape.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kNoLimit, LayerMask mask = LayerMask::Everything(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // What Raycast reaches when not told: farther than any arena.
  static constexpr float kNoLimit = 1e5f;
  // Whether OverlapSphere would find anything.
  static bool CheckSphere(const Vector3& center, float radius, LayerMask mask = LayerMask::Everything(),
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
};

}  // namespace platform
