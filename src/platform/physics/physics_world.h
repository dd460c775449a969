#pragma once
// PhysicsWorld: the engine system that owns the simulation. Colliders, rigid bodies and
// character controllers register with it; each fixed step it mirrors the transforms that moved,
// steps the simulation once, writes the bodies' poses back and hands out contact messages.
// Its internals (physics_internal.h) are the only place that knows the simulation library.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"

namespace platform {

class CharacterController;
class Collider;
class Engine;
class GameObject;
class Rigidbody;
struct Bounds;
enum class CollisionFlags : std::uint32_t;

// One line of the physics world's debug view, in world space, for a renderer to draw.
struct PhysicsDebugLine {
  Vector3 from;
  Vector3 to;
  Color color;
  const Collider* collider = nullptr;  // whose shape it outlines; none for a contact's normal
};

class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The engine's world, made on first use.
  static PhysicsWorld& Of(Engine& engine);

  int order() const override { return static_cast<int>(SystemOrder::Physics); }
  void FixedStep(double stepSeconds) override;

  Vector3 gravity() const;
  void SetGravity(const Vector3& value);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  // The layers that objects on `layer` collide with.
  LayerMask CollisionMaskOf(int layer) const;

  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                       QueryTriggerInteraction triggers);
  bool CheckSphere(const Vector3& center, float radius, LayerMask mask, QueryTriggerInteraction triggers);
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
               LayerMask mask, QueryTriggerInteraction triggers);
  // The same ray against the world as it was last brought up to date, moving nothing into it: for
  // looking (the renderer's shadows), so that drawing a frame cannot change how the game plays.
  bool RaycastAsSynced(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                       LayerMask mask, QueryTriggerInteraction triggers);

  // The simulated world as lines: every collider's shape (boxes, spheres and capsules as wire
  // circles, hull edges) coloured by what it is, and each touching contact point of the last step
  // as a short line along its normal.
  std::vector<PhysicsDebugLine> DebugLines();

  // Brings the simulation up to date with the components and transforms: builds what was added
  // or changed. Queries, moves and every step do it first.
  void Sync();
  // Simulated objects once up to date: one per rigid body, character, or other collider.
  int bodyCount();

  // ---- Used by the physics components ----
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddRigidbody(Rigidbody& body);
  void RemoveRigidbody(Rigidbody& body);
  // The object's bodies are rebuilt before the next step (a shape, trigger or body setting changed).
  void MarkDirty(GameObject& object);
  Bounds BoundsOf(const Collider& collider);
  void ApplyRigidbodySettings(Rigidbody& body);
  Vector3 VelocityOf(const Rigidbody& body) const;
  void SetVelocity(Rigidbody& body, const Vector3& velocity);
  Vector3 AngularVelocityOf(const Rigidbody& body) const;
  void SetAngularVelocity(Rigidbody& body, const Vector3& velocity);
  void AddForce(Rigidbody& body, const Vector3& force, int mode);
  bool IsSleeping(const Rigidbody& body) const;
  void SetSleeping(Rigidbody& body, bool sleeping);
  CollisionFlags MoveCharacter(CharacterController& controller, const Vector3& motion);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
