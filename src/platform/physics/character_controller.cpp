#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics_internal.h"

namespace platform {

using detail::FromBt;
using detail::PhysicsBody;
using detail::ToBt;

CollisionFlags CharacterController::Move(const Vector3& motion) {
  if (!isActiveAndEnabled()) {
    engine().log().Error(
        fmt::format("CharacterController.Move on \"{}\": the controller is not active", gameObject().name()));
    return CollisionFlags::None;
  }
  PhysicsWorld& world = PhysicsWorld::Of(engine());
  collisionFlags_ = world.MoveCharacter(*this, motion);
  return collisionFlags_;
}

void CharacterController::SetCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}
void CharacterController::SetRadius(float value) {
  radius_ = value;
  ShapeChanged();
}
void CharacterController::SetHeight(float value) {
  height_ = value;
  ShapeChanged();
}
void CharacterController::SetSlopeLimit(float degrees) {
  slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f);
}
void CharacterController::SetStepOffset(float value) {
  stepOffset_ = std::max(0.0f, value);
}
void CharacterController::SetSkinWidth(float value) {
  skinWidth_ = std::max(0.001f, value);
}

ColliderShape CharacterController::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.direction = 1;
  return s;
}

namespace {

// The nearest solid hit of a sweep of the character's capsule, skipping itself, triggers and
// surfaces it is already moving away from.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btCollisionObject* self, const btVector3& from, const btVector3& to, int group,
                int mask)
      : ClosestConvexResultCallback(from, to), self(self), direction((to - from).normalized()) {
    m_collisionFilterGroup = group;
    m_collisionFilterMask = mask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != self && object->hasContactResponse() &&
           ClosestConvexResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    const btCollisionObject* object = result.m_hitCollisionObject;
    if (object == self || !object->hasContactResponse()) return 1;
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (normal.dot(direction) >= 0) return 1;
    child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  const btCollisionObject* self;
  btVector3 direction;
  int child = 0;
};

// The deepest overlap of the capsule with a solid collider, as the move that ends it.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  explicit OverlapCallback(const btCollisionObject* self, int group, int mask) : self(self) {
    m_collisionFilterGroup = group;
    m_collisionFilterMask = mask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != self && object->hasContactResponse() && ContactResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    const bool selfIsA = a->getCollisionObject() == self;
    const btCollisionObject* other = selfIsA ? b->getCollisionObject() : a->getCollisionObject();
    // Rigid bodies in the way are the solver's to push aside; only fixed geometry pushes back.
    if (!other->hasContactResponse() || !other->isStaticOrKinematicObject()) return 0;
    const btScalar distance = point.getDistance();
    if (distance < deepest) {
      deepest = distance;
      // The normal points from b towards a.
      push = (selfIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB) * -distance;
    }
    return 0;
  }
  const btCollisionObject* self;
  btScalar deepest = -1e-4f;
  btVector3 push{0, 0, 0};
};

// The nearest solid surface along a short ray, skipping the character itself.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btCollisionObject* self, const btVector3& from, const btVector3& to, int group, int mask)
      : ClosestRayResultCallback(from, to), self(self) {
    m_collisionFilterGroup = group;
    m_collisionFilterMask = mask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != self && object->hasContactResponse() && ClosestRayResultCallback::needsCollision(proxy);
  }
  const btCollisionObject* self;
};

struct Hit {
  bool hit = false;
  float distance = 0;
  Vector3 normal;
  Vector3 point;
  Collider* collider = nullptr;
};

}  // namespace

CollisionFlags PhysicsWorld::MoveCharacter(CharacterController& controller, const Vector3& motion) {
  Sync();
  Impl& m = *impl_;
  if (!controller.body_) return CollisionFlags::None;
  PhysicsBody& body = *controller.body_;
  btRigidBody& self = *body.object;
  const auto* capsule = static_cast<const btConvexShape*>(body.shapes.front().get());
  const int group = static_cast<int>(1u << body.layer);
  const int mask = static_cast<int>(m.matrix[static_cast<std::size_t>(body.layer)]);
  const float skin = controller.skinWidth();
  const float walkable = std::cos(controller.slopeLimit() * Mathf::Deg2Rad) - 1e-4f;

  const Vector3 start = FromBt(self.getWorldTransform().getOrigin());
  Vector3 position = start;
  CollisionFlags flags = CollisionFlags::None;

  auto place = [&](const Vector3& at) {
    self.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(at)));
    m.world.updateSingleAabb(&self);
  };
  auto sweep = [&](const Vector3& from, const Vector3& delta) {
    Hit result;
    const float length = delta.magnitude();
    if (length < 1e-6f) return result;
    const btVector3 a = ToBt(from);
    const btVector3 b = ToBt(from + delta);
    SweepCallback callback(&self, a, b, group, mask);
    m.world.convexSweepTest(capsule, btTransform(btQuaternion::getIdentity(), a),
                            btTransform(btQuaternion::getIdentity(), b), callback);
    if (!callback.hasHit()) return result;
    const auto* other = static_cast<const PhysicsBody*>(callback.m_hitCollisionObject->getUserPointer());
    result.hit = true;
    result.distance = callback.m_closestHitFraction * length;
    result.normal = FromBt(callback.m_hitNormalWorld.normalized());
    result.point = FromBt(callback.m_hitPointWorld);
    result.collider = other ? other->ColliderAt(callback.child) : nullptr;
    if (result.collider) m.RecordCharacterHit(controller, *result.collider, result.point, result.normal);
    return result;
  };

  btVector3 shapeMin, shapeMax;
  capsule->getAabb(btTransform::getIdentity(), shapeMin, shapeMax);
  // The highest ground this move may end on: the step height above where the capsule's bottom was.
  const float highestGround = start.y + shapeMin.y() + controller.stepOffset() + skin;
  // The round bottom of the capsule meets the edge of a ledge at a slant; the face under that edge
  // tells whether it is ground.
  auto StandsOnFaceBelow = [&](const Hit& hit, const Vector3& at) {
    if (hit.point.y > highestGround) return false;
    Vector3 outward{hit.point.x - at.x, 0.0f, hit.point.z - at.z};
    if (outward.sqrMagnitude() < 1e-12f) return false;
    const Vector3 probe = hit.point + outward.normalized() * 0.01f;
    const btVector3 from = ToBt(probe + Vector3{0.0f, 0.05f, 0.0f});
    const btVector3 to = ToBt(probe - Vector3{0.0f, 0.05f, 0.0f});
    RayCallback ray(&self, from, to, group, mask);
    m.world.rayTest(from, to, ray);
    return ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= walkable;
  };

  // 1. Out of anything it overlaps: a sweep that starts inside a shape cannot leave it. The test
  // reads the capsule's own pose, not its broadphase box, and the sweeps skip the capsule: its box
  // is brought up to date once, where the move ends.
  for (int i = 0; i < 4; ++i) {
    self.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    OverlapCallback overlap(&self, group, mask);
    m.world.contactTest(&self, overlap);
    if (overlap.push.isZero()) break;
    position += FromBt(overlap.push);
  }

  const Vector3 sideways{motion.x, 0.0f, motion.z};
  const float rise = std::max(0.0f, motion.y);
  const float fall = std::max(0.0f, -motion.y);
  const float step = sideways.sqrMagnitude() > 1e-12f ? controller.stepOffset() : 0.0f;

  // 2. Up by the move's rise and the step height.
  float stepped = 0;
  if (rise + step > 0) {
    const Hit up = sweep(position, {0.0f, rise + step, 0.0f});
    const float travel = up.hit ? std::max(0.0f, up.distance - skin) : rise + step;
    if (up.hit && travel < rise) flags |= CollisionFlags::Above;
    position.y += travel;
    stepped = std::max(0.0f, travel - rise);
  }

  // 3. Sideways, sliding along what it meets; walls take the part of the move that runs into them.
  Vector3 rest = sideways;
  for (int i = 0; i < 4 && rest.sqrMagnitude() > 1e-12f; ++i) {
    const Hit hit = sweep(position, rest);
    if (!hit.hit) {
      position += rest;
      break;
    }
    const float length = rest.magnitude();
    const Vector3 direction = rest / length;
    const float travel = std::max(0.0f, hit.distance - skin);
    position += direction * travel;
    Vector3 remaining = direction * (length - travel);
    if (hit.normal.y >= walkable) {
      remaining = Vector3::ProjectOnPlane(remaining, hit.normal);
    } else {
      flags |= CollisionFlags::Sides;
      Vector3 across{hit.normal.x, 0.0f, hit.normal.z};
      if (across.sqrMagnitude() < 1e-12f) break;
      across = across.normalized();
      remaining = remaining - across * Vector3::Dot(remaining, across);
      remaining.y = std::min(remaining.y, 0.0f);
    }
    rest = remaining;
  }

  // 4. Down by the step height and the move's fall; the sweep reaches a little farther to tell
  // whether the capsule stands on something.
  Vector3 drop{0.0f, -(stepped + fall), 0.0f};
  for (int i = 0; i < 3; ++i) {
    const float length = drop.magnitude();
    const bool first = i == 0;
    if (length < 1e-6f && !first) break;
    const Vector3 direction = length < 1e-6f ? Vector3::down() : drop / length;
    const float probe = first ? 2.0f * skin : 0.0f;
    const Hit hit = sweep(position, direction * (length + probe));
    if (!hit.hit) {
      position += drop;
      break;
    }
    const float travel = std::clamp(hit.distance - skin, 0.0f, length);
    position += direction * travel;
    if (hit.normal.y >= walkable || StandsOnFaceBelow(hit, position)) {
      flags |= CollisionFlags::Below;
      break;
    }
    if (hit.distance - skin >= length) break;  // only the probe reached it
    flags |= CollisionFlags::Sides;
    drop = Vector3::ProjectOnPlane(direction * (length - travel), hit.normal);
    drop.y = std::min(drop.y, 0.0f);
  }

  // 5. The capsule's world transform only: the step makes its speed from the move, so that it
  // pushes the bodies in its way.
  place(position);
  Transform& t = controller.transform();
  // Sync ran at the top of this move, so this transform is the only pose that changes; without
  // children to follow it, the next query need not walk every body again to find that out.
  const bool onlyThisMoves = m.syncedPoses == Transform::poseChanges() && t.childCount() == 0;
  t.SetPosition(position - FromBt(body.locals.front().getOrigin()));
  body.transformVersion = t.version();
  if (onlyThisMoves) m.syncedPoses = Transform::poseChanges();
  const float dt = static_cast<float>(m.engine.timeState().inFixedStep ? m.engine.timeState().fixedDeltaTime
                                                                       : m.engine.timeState().deltaTime);
  controller.velocity_ = dt > 0 ? (position - start) / dt : Vector3::zero();
  return flags;
}

}  // namespace platform
