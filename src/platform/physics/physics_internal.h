#pragma once
// The physics world's internals over Bullet. Included by the sources of src/platform/physics only:
// nothing else in the tree sees a Bullet type.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace detail {

enum class BodyKind {
  Static,     // colliders without a rigid body of their own object; kinematic once they have moved
  Dynamic,    // a Rigidbody and the solid colliders of its object (a compound when there are several)
  Character,  // a CharacterController's capsule, kinematic
};

// One simulated object. Which of the object's colliders it carries is decided when it is built.
struct PhysicsBody {
  BodyKind kind = BodyKind::Static;
  GameObject* owner = nullptr;
  Transform* transform = nullptr;             // the owner's, read on every sync
  Rigidbody* rigidbody = nullptr;             // Dynamic
  CharacterController* controller = nullptr;  // Character
  std::vector<Collider*> colliders;           // Dynamic: in compound child order; else exactly one
  std::vector<std::shared_ptr<btCollisionShape>> shapes;  // one per collider
  // Dynamic: each child's place in the compound; else the collider's offset from its object's pose.
  std::vector<btTransform> locals;
  std::unique_ptr<btCompoundShape> compound;  // Dynamic, several colliders or one off the origin
  std::unique_ptr<btCollisionShape> empty;    // a rigid body without solid colliders
  std::unique_ptr<btRigidBody> object;
  int layer = 0;
  std::uint64_t order = 0;  // rises with each body built: the passes over some bodies go in this order
  std::uint64_t transformVersion = 0;
  Vector3 scale;
  bool reportable = false;  // a rigid body or a character controller takes part: its contacts are told
  // Dynamic: moved by code only, because the rigid body says so or a character controller on its
  // object drives it.
  bool kinematic = false;
  bool moving = false;         // a static body that has moved: kinematic from then on
  bool kinematicMove = false;  // MovePosition or MoveRotation was applied for this step
  bool queued = false;         // in the world's list of bodies to follow at the next sync
  // Linear velocity before this step's solve and before the previous one's: after the solve,
  // bodies that met have already stopped, and the solver starts stopping them a step before the
  // shapes are close enough to count as touching.
  Vector3 velocityBefore;
  Vector3 velocityEarlier;

  Collider* ColliderAt(int index) const {
    if (colliders.empty()) return nullptr;
    if (index < 0 || static_cast<std::size_t>(index) >= colliders.size()) return colliders.front();
    return colliders[static_cast<std::size_t>(index)];
  }
  // The world transform of the collider's own shape.
  btTransform ShapeTransform(int index) const {
    const btTransform& world = object->getWorldTransform();
    return kind == BodyKind::Dynamic ? world * locals[static_cast<std::size_t>(index)] : world;
  }
};

struct PairKey {
  std::uint64_t a;
  std::uint64_t b;
  auto operator<=>(const PairKey&) const = default;
};

// Two colliders touching in a step; contacts are seen from a.
struct PairState {
  Ref<Collider> a;
  Ref<Collider> b;
  bool trigger = false;
  std::vector<ContactPoint> contacts;
  Vector3 impulseOnA;
  Vector3 velocityOfA;  // a's velocity less b's, before the step
};

// A character's sweep that stopped against a solid collider since the last step.
struct CharacterHit {
  Ref<Collider> controller;
  Ref<Collider> other;
  Vector3 point;
  Vector3 normal;  // towards the character
};

inline btVector3 ToBt(const Vector3& v) {
  return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

// Bullet's world, able to let go of the contacts it predicts for swept (fast) bodies. Those name
// the object a sweep met and live until the next step begins, after its pre-tick pass has read
// them: an object taken out of the world before then must not leave one behind.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void ReleasePredictiveContacts() { releasePredictiveContacts(); }
};

}  // namespace detail

struct PhysicsWorld::Impl final : Transform::PoseWatcher {
  // Refuses pairs that no message could come of and no body feels: two colliders without a rigid
  // body or character (a moved tile beside its neighbours), besides the layer matrix.
  struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  explicit Impl(Engine& e);
  ~Impl();

  void Rebuild(GameObject& object);
  void Teardown(GameObject& object);
  void Build(GameObject& object);
  detail::PhysicsBody& AddBody(std::unique_ptr<detail::PhysicsBody> body);
  void AddToWorld(detail::PhysicsBody& body);
  void WakeTouching(const btCollisionObject& object);
  void Follow(detail::PhysicsBody& body, std::vector<Ref<GameObject>>& rescaled);
  void Sync(bool stepping);
  // The body's transform moved, or a kinematic move was asked of it: it is followed at the next sync.
  void Queue(detail::PhysicsBody& body);
  void PoseChanged(Transform& transform) override;
  std::shared_ptr<btCollisionShape> MakeShape(const ColliderShape& shape, const Vector3& scale);
  // With `polyhedral`, the hull carries the polyhedral features that steady box-on-hull contacts;
  // without, a hull of that size with them is still taken when there is one.
  std::shared_ptr<btCollisionShape> HullShape(const std::shared_ptr<const std::vector<Vector3>>& points,
                                              const Vector3& scale, bool polyhedral);
  void ApplySettings(detail::PhysicsBody& body);
  void RememberVelocities(btScalar step);
  void WriteBack();
  void Evaluate();
  // Takes down one touching point of a and b for this step's pairs.
  void AddContact(Collider& a, Collider& b, const Vector3& point, const Vector3& normalTowardsA,
                  float separation, const Vector3& impulseOnA);
  bool Touching(const detail::PairKey& key) const;
  void EndContactsOf(const Collider& collider);
  // Keeps the latest hit of each character and collider until the next step reads them: moves
  // made while no step runs (time stopped) do not pile up.
  void RecordCharacterHit(Collider& controller, Collider& other, const Vector3& point, const Vector3& normal);
  enum class Phase { Enter, Stay, Exit };
  void Deliver(Phase phase, const detail::PairState& pair);
  void Notify(Phase phase, Collider& self, Collider& other, const detail::PairState& pair, bool selfIsA);
  // The object's behaviours, found once and kept until a component joins or leaves it. Shared, so
  // that a handler tearing the object down cannot free the list being walked.
  std::shared_ptr<const std::vector<Ref<Behaviour>>> BehavioursOf(GameObject& object);
  // Calls visit(collider, shape, transform) for every collider whose box meets [min, max] on
  // `mask`, in the broadphase's order; stops when visit returns false.
  template <class Visit>
  void ForEachNear(const btVector3& min, const btVector3& max, LayerMask mask, Visit&& visit);
  bool SphereTouches(const Vector3& center, float radius, const btCollisionShape& shape,
                     const btTransform& transform) const;
  struct NearCandidate {
    Collider* collider;
    const detail::PhysicsBody* body;
    int index;
  };
  std::vector<NearCandidate> nearCandidates;  // ForEachNear's, reused by every query
  std::vector<Collider*> nearHits;            // OverlapSphere's, before they are sorted

  Engine& engine;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  detail::DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
  std::array<std::uint32_t, Layers::kCount> matrix;
  bool matrixChanged = false;
  std::uint64_t syncedPoses = ~0ull;  // Transform::poseChanges() when every body last followed its transform
  Vector3 gravity{0.0f, -9.81f, 0.0f};

  std::vector<std::unique_ptr<detail::PhysicsBody>> bodies;  // in the order they were built
  std::uint64_t built = 0;                                   // bodies built so far: the next one's order
  // Only these are visited by the per-step passes: the bodies whose transform changed since the last
  // sync (or that have a kinematic move to make), and the rigid bodies and characters in build order.
  // A collider without a body of its own is visited only when its transform changed.
  std::vector<detail::PhysicsBody*> toFollow;
  std::vector<detail::PhysicsBody*> movers;
  std::unordered_map<const Transform*, std::vector<detail::PhysicsBody*>> byTransform;
  std::uint64_t syncedLayers = ~0ull;  // GameObject::layerChanges() at the last step's layer check
  std::vector<Ref<GameObject>> dirty;
  std::unordered_set<std::uint64_t> dirtyIds;          // instance ids: a freed object's address may be reused
  // Touching after the last step, sorted by key. Flat, and built afresh from kept buffers each step.
  std::vector<std::pair<detail::PairKey, detail::PairState>> pairs;
  std::vector<std::pair<detail::PairKey, detail::PairState>> nextPairs;
  // This step's touching points, as found; sorted by pair (and kept in the order found within one)
  // before they are gathered into pairs.
  struct Touch {
    detail::PairKey key;
    std::uint32_t order;
    Collider* a;  // the collider of the two made first
    Collider* b;
    Vector3 point;
    Vector3 normal;  // towards a
    float separation;
    Vector3 impulseOnA;
  };
  std::vector<Touch> touches;
  std::vector<detail::CharacterHit> characterHits;
  int delivering = 0;  // depth of contact messages being handed out
  std::vector<detail::PairState> endedDuringDelivery;
  // By points, size and whether the polyhedral features were built.
  std::map<std::tuple<const void*, float, float, float, bool>, std::weak_ptr<btCollisionShape>> hulls;
  // Objects being rebuilt because their scale changed since the last sync, and whether the one
  // being built is one of them: its hulls are made without the polyhedral features.
  std::unordered_set<std::uint64_t> resized;
  bool resizing = false;
  // Behaviours per object that contact messages go to. An entry holds while the object's component
  // list keeps its length and its last component: a component added goes at the end with a new id.
  struct Receivers {
    std::size_t components = 0;
    std::uint64_t lastComponent = 0;
    std::shared_ptr<const std::vector<Ref<Behaviour>>> behaviours;
  };
  std::unordered_map<const GameObject*, Receivers> receivers;
  Collision collisionScratch;  // what Notify tells a behaviour, reused from message to message
  bool collisionInUse = false;
};

}  // namespace platform
