#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/math/bounds.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/sphere_overlap.h"

namespace platform {

using detail::BodyKind;
using detail::FromBt;
using detail::PairKey;
using detail::PairState;
using detail::PhysicsBody;
using detail::ToBt;

namespace {

// A touch is a point no farther apart than this (plus the skin for a character): with zero, bodies
// at rest flicker between touching and not from one step to the next.
constexpr float kTouchDistance = 0.005f;
constexpr float kHullMargin = 0.01f;
constexpr float kMinimumDimension = 1e-4f;

btTransform PoseOf(const Transform& t) {
  return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

Vector3 Abs(const Vector3& v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
bool SameVector(const Vector3& a, const Vector3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

int GroupOf(int layer) {
  return static_cast<int>(1u << layer);
}

// Bullet files a body as static or moving when it is added: this is set before that.
void MakeKinematic(btRigidBody& o) {
  o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                      btCollisionObject::CF_KINEMATIC_OBJECT);
  o.forceActivationState(DISABLE_DEACTIVATION);
}

bool Kinematic(const Rigidbody& rb, const PhysicsBody* body) {
  return body ? body->kinematic : rb.isKinematic();
}

// Trigger manifolds keep their old points and would report an exit a step late: they are cleared
// before each step and found afresh. Sleeping pairs are not tested again, so they are kept.
void ClearTriggerManifolds(btDynamicsWorld* world, btScalar) {
  btDispatcher* dispatcher = world->getDispatcher();
  for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if ((!a->hasContactResponse() || !b->hasContactResponse()) && (a->isActive() || b->isActive())) {
      m->clearManifold();
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- the world

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                             btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
    return false;
  }
  const auto* a =
      static_cast<const PhysicsBody*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
  const auto* b =
      static_cast<const PhysicsBody*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
  if (a && b && a->kind == BodyKind::Static && b->kind == BodyKind::Static && !a->reportable &&
      !b->reportable) {
    return false;
  }
  return true;
}

PhysicsWorld::Impl::Impl(Engine& e) : engine(e) {
  matrix.fill(0xFFFFFFFFu);
  world.setGravity(ToBt(gravity));
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setInternalTickCallback(&ClearTriggerManifolds, this, true);
}

PhysicsWorld::Impl::~Impl() {
  // Bodies leave the world before they are freed, the world before its parts.
  for (auto& body : bodies) world.removeRigidBody(body->object.get());
  bodies.clear();
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  return engine.GetOrAddSystem<PhysicsWorld>();
}

int PhysicsWorld::bodyCount() {
  Sync();
  return static_cast<int>(impl_->bodies.size());
}

Vector3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& value) {
  impl_->gravity = value;
  impl_->world.setGravity(ToBt(value));
  for (auto& body : impl_->bodies) {
    if (body->kind == BodyKind::Dynamic) impl_->ApplySettings(*body);
  }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) {
    impl_->engine.log().Error(fmt::format("IgnoreLayerCollision: layers {} and {} must be 0 to 31", a, b));
    return;
  }
  auto set = [&](int row, int column) {
    if (ignore) {
      impl_->matrix[static_cast<std::size_t>(row)] &= ~(1u << column);
    } else {
      impl_->matrix[static_cast<std::size_t>(row)] |= 1u << column;
    }
  };
  set(a, b);
  set(b, a);
  impl_->matrixChanged = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return false;
  return (impl_->matrix[static_cast<std::size_t>(a)] & (1u << b)) == 0;
}

LayerMask PhysicsWorld::CollisionMaskOf(int layer) const {
  if (layer < 0 || layer >= Layers::kCount) return LayerMask::Nothing();
  return {impl_->matrix[static_cast<std::size_t>(layer)]};
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::MarkDirty(GameObject& object) {
  if (impl_->dirtyIds.insert(object.GetInstanceID()).second) impl_->dirty.emplace_back(object);
}

void PhysicsWorld::AddCollider(Collider& collider) {
  collider.world_ = this;
  collider.registered_ = true;
  MarkDirty(collider.gameObject());
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  collider.registered_ = false;
  GameObject& object = collider.gameObject();
  // Out of the world at once; the object's other colliders come back at the next sync.
  if (collider.body_) impl_->Teardown(object);
  MarkDirty(object);
  impl_->EndContactsOf(collider);
}

void PhysicsWorld::AddRigidbody(Rigidbody& body) {
  body.world_ = this;
  body.registered_ = true;
  // The object's colliders join the body; the colliders below now move with it.
  for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>(true)) MarkDirty(c->gameObject());
  MarkDirty(body.gameObject());
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& body) {
  body.registered_ = false;
  if (body.body_) impl_->Teardown(body.gameObject());
  for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>(true)) MarkDirty(c->gameObject());
  MarkDirty(body.gameObject());
}

// ---------------------------------------------------------------- building bodies

void PhysicsWorld::Impl::Rebuild(GameObject& object) {
  Teardown(object);
  Build(object);
}

void PhysicsWorld::Impl::WakeTouching(const btCollisionObject& object) {
  // A body resting on something that leaves would otherwise sleep on in the air.
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == &object   ? m->getBody1()
                                     : m->getBody1() == &object ? m->getBody0()
                                                                : nullptr;
    if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

void PhysicsWorld::Impl::Teardown(GameObject& object) {
  // The last step's predicted contacts have served; one naming a body freed here would be read by
  // the next step's pre-tick pass (a tile rebuilt at its new height under a falling body).
  world.ReleasePredictiveContacts();
  for (auto& body : bodies) {
    if (body->owner != &object) continue;
    WakeTouching(*body->object);
    if (body->rigidbody) {
      Rigidbody& rb = *body->rigidbody;
      if (!body->kinematic) {
        rb.velocity_ = FromBt(body->object->getLinearVelocity());
        rb.angularVelocity_ = FromBt(body->object->getAngularVelocity());
        rb.sleeping_ = !body->object->isActive();
      }
      rb.body_ = nullptr;
    }
    for (Collider* c : body->colliders) {
      c->body_ = nullptr;
      receivers.erase(&c->gameObject());
    }
    PhysicsBody* gone = body.get();
    if (gone->queued) std::erase(toFollow, gone);
    if (gone->kind != BodyKind::Static) std::erase(movers, gone);
    if (auto it = byTransform.find(gone->transform); it != byTransform.end()) {
      std::erase(it->second, gone);
      if (it->second.empty()) {
        gone->transform->SetPoseWatcher(nullptr);
        byTransform.erase(it);
      }
    }
    world.removeRigidBody(body->object.get());
    body.reset();
  }
  std::erase(bodies, nullptr);
  receivers.erase(&object);
}

void PhysicsWorld::Impl::Queue(PhysicsBody& body) {
  if (body.queued) return;
  body.queued = true;
  toFollow.push_back(&body);
}

void PhysicsWorld::Impl::PoseChanged(Transform& transform) {
  if (auto it = byTransform.find(&transform); it != byTransform.end()) {
    for (PhysicsBody* body : it->second) Queue(*body);
  }
}

detail::PhysicsBody& PhysicsWorld::Impl::AddBody(std::unique_ptr<PhysicsBody> body) {
  PhysicsBody& ref = *body;
  for (std::size_t i = 0; i < ref.colliders.size(); ++i) {
    ref.colliders[i]->body_ = &ref;
    ref.colliders[i]->childIndex_ = static_cast<int>(i);
  }
  if (ref.rigidbody) ref.rigidbody->body_ = &ref;
  ref.object->setUserPointer(&ref);
  ref.order = built++;
  // Built last, so it goes at the end of the movers in build order.
  if (ref.kind != BodyKind::Static) movers.push_back(&ref);
  byTransform[ref.transform].push_back(&ref);
  ref.transform->SetPoseWatcher(this);
  bodies.push_back(std::move(body));
  AddToWorld(ref);
  return ref;
}

void PhysicsWorld::Impl::AddToWorld(PhysicsBody& body) {
  body.layer = body.owner->layer();
  world.addRigidBody(body.object.get(), GroupOf(body.layer),
                     static_cast<int>(matrix[static_cast<std::size_t>(body.layer)]));
}

std::shared_ptr<btCollisionShape> PhysicsWorld::Impl::HullShape(
    const std::shared_ptr<const std::vector<Vector3>>& points, const Vector3& scale, bool polyhedral) {
  const auto key = [&](bool withFeatures) {
    return std::make_tuple(static_cast<const void*>(points.get()), scale.x, scale.y, scale.z, withFeatures);
  };
  for (bool withFeatures : {true, false}) {
    if (!withFeatures && polyhedral) break;
    if (auto it = hulls.find(key(withFeatures)); it != hulls.end()) {
      if (auto shared = it->second.lock()) return shared;
    }
  }
  std::erase_if(hulls, [](const auto& entry) { return entry.second.expired(); });
  auto hull = std::make_shared<btConvexHullShape>();
  for (const Vector3& p : *points) hull->addPoint(ToBt(Vector3::Scale(p, scale)), false);
  hull->recalcLocalAabb();
  // The default margin lies outside the points and would leave characters floating over tiles.
  hull->setMargin(kHullMargin);
  if (polyhedral) hull->initializePolyhedralFeatures();
  hulls[key(polyhedral)] = hull;
  return hull;
}

std::shared_ptr<btCollisionShape> PhysicsWorld::Impl::MakeShape(const ColliderShape& s,
                                                                const Vector3& scale) {
  const Vector3 a = Abs(scale);
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const Vector3 half = Vector3::Max(Vector3::Scale(Abs(s.size), a) * 0.5f,
                                        {kMinimumDimension, kMinimumDimension, kMinimumDimension});
      auto box = std::make_shared<btBoxShape>(ToBt(half));
      // Inside the box for a box shape, but it rounds the corners: smaller for small boxes.
      box->setMargin(std::clamp(std::min({half.x, half.y, half.z}) * 0.2f, 0.001f, 0.04f));
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_shared<btSphereShape>(
          std::max(std::fabs(s.radius) * std::max({a.x, a.y, a.z}), kMinimumDimension));
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(s.direction, 0, 2);
      const float along = a[axis];
      const float across = axis == 0   ? std::max(a.y, a.z)
                           : axis == 1 ? std::max(a.x, a.z)
                                       : std::max(a.x, a.y);
      const float radius = std::max(std::fabs(s.radius) * across, kMinimumDimension);
      const float cylinder = std::fabs(s.height) * along - 2.0f * radius;
      if (cylinder <= kMinimumDimension) return std::make_shared<btSphereShape>(radius);
      if (axis == 0) return std::make_shared<btCapsuleShapeX>(radius, cylinder);
      if (axis == 2) return std::make_shared<btCapsuleShapeZ>(radius, cylinder);
      return std::make_shared<btCapsuleShape>(radius, cylinder);
    }
    case ColliderShape::Kind::ConvexHull:
      if (!s.points || s.points->empty()) return nullptr;
      // A collider resized since the last step (a sinking tile, on every frame of its way down and
      // up) has a new size each step: the polyhedral features cost more to build (about 20 us a
      // hull) than the step it serves, and only box-on-hull contacts use them; capsules and
      // spheres meet hulls through GJK either way.
      return HullShape(s.points, scale, !resizing);
  }
  return nullptr;
}

void PhysicsWorld::Impl::Build(GameObject& object) {
  Transform& transform = object.transform();
  const Vector3 scale = transform.lossyScale();
  const btTransform pose = PoseOf(transform);

  Rigidbody* rigidbody = nullptr;
  for (Rigidbody* rb : object.GetComponents<Rigidbody>()) {
    if (rb->registered_) {
      rigidbody = rb;
      break;
    }
  }
  std::vector<Collider*> colliders;
  for (Collider* c : object.GetComponents<Collider>()) {
    if (c->registered_) colliders.push_back(c);
  }

  auto newBody = [&](BodyKind kind) {
    auto body = std::make_unique<PhysicsBody>();
    body->kind = kind;
    body->owner = &object;
    body->transform = &transform;
    body->transformVersion = transform.version();
    body->scale = scale;
    return body;
  };
  auto shapeOf = [&](Collider& c) {
    std::shared_ptr<btCollisionShape> shape = MakeShape(c.shape(), scale);
    if (!shape) {
      engine.log().Error(
          fmt::format("MeshCollider on \"{}\" has no points; it collides as a small sphere", object.name()));
      shape = std::make_shared<btSphereShape>(0.01f);
    }
    return shape;
  };

  // Triggers and characters are bodies of their own; the other colliders make up the rigid body.
  auto ownBody = [&](Collider* c) {
    return !rigidbody || c->isTrigger() || dynamic_cast<CharacterController*>(c);
  };
  if (rigidbody) {
    auto body = newBody(BodyKind::Dynamic);
    body->rigidbody = rigidbody;
    body->reportable = true;
    for (Collider* c : colliders) {
      if (ownBody(c)) continue;
      body->colliders.push_back(c);
      body->shapes.push_back(shapeOf(*c));
      body->locals.emplace_back(btQuaternion::getIdentity(), ToBt(Vector3::Scale(c->shape().center, scale)));
    }
    btCollisionShape* shape = nullptr;
    if (body->colliders.empty()) {
      body->empty = std::make_unique<btSphereShape>(0.01f);
      shape = body->empty.get();
    } else if (body->colliders.size() == 1 && body->locals.front().getOrigin().isZero()) {
      // One shape at the object's origin goes in as it is: continuous collision detection sweeps
      // convex shapes only, and a compound is not one.
      shape = body->shapes.front().get();
    } else {
      body->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body->colliders.size()));
      for (std::size_t i = 0; i < body->colliders.size(); ++i) {
        body->compound->addChildShape(body->locals[i], body->shapes[i].get());
      }
      shape = body->compound.get();
    }
    // A character controller moves its object; a rigid body beside it only carries messages.
    const bool kinematic =
        rigidbody->isKinematic_ || std::any_of(colliders.begin(), colliders.end(), [](Collider* c) {
          return dynamic_cast<CharacterController*>(c) != nullptr;
        });
    body->kinematic = kinematic;
    const float mass = kinematic ? 0.0f : rigidbody->mass_;
    btVector3 inertia(0, 0, 0);
    if (!kinematic) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    body->object = std::make_unique<btRigidBody>(info);
    if (body->colliders.empty()) {
      body->object->setCollisionFlags(body->object->getCollisionFlags() |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    if (kinematic) MakeKinematic(*body->object);
    PhysicsBody& added = AddBody(std::move(body));
    ApplySettings(added);
    if (!kinematic) {
      btRigidBody& o = *added.object;
      o.setLinearVelocity(ToBt(rigidbody->velocity_) * o.getLinearFactor());
      o.setAngularVelocity(ToBt(rigidbody->angularVelocity_) * o.getAngularFactor());
      if (rigidbody->sleeping_) {
        o.forceActivationState(ISLAND_SLEEPING);
      } else {
        o.activate(true);
      }
    }
  }

  for (Collider* c : colliders) {
    if (!ownBody(c)) continue;
    auto* controller = dynamic_cast<CharacterController*>(c);
    auto body = newBody(controller ? BodyKind::Character : BodyKind::Static);
    body->controller = controller;
    body->reportable = controller || c->attachedRigidbody();
    body->colliders.push_back(c);
    body->shapes.push_back(shapeOf(*c));
    const Vector3 offset = Vector3::Scale(c->shape().center, scale);
    btTransform start = pose;
    if (controller) {
      // A character's capsule stays upright whatever its object's rotation.
      start = btTransform(btQuaternion::getIdentity(),
                          ToBt(transform.position() + transform.rotation() * offset));
      body->locals.emplace_back(btQuaternion::getIdentity(), ToBt(transform.rotation() * offset));
    } else {
      body->locals.emplace_back(btQuaternion::getIdentity(), ToBt(offset));
      start = pose * body->locals.back();
    }
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body->shapes.back().get());
    info.m_startWorldTransform = start;
    body->object = std::make_unique<btRigidBody>(info);
    if (c->isTrigger()) {
      body->object->setCollisionFlags(body->object->getCollisionFlags() |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    // A character's capsule moves every step and pushes what is in its way with the speed of it.
    if (controller) MakeKinematic(*body->object);
    AddBody(std::move(body));
  }
}

void PhysicsWorld::Impl::ApplySettings(PhysicsBody& body) {
  if (!body.rigidbody) return;
  Rigidbody& rb = *body.rigidbody;
  btRigidBody& o = *body.object;
  o.setDamping(std::clamp(rb.drag_, 0.0f, 1.0f), std::clamp(rb.angularDrag_, 0.0f, 1.0f));
  const auto c = rb.constraints_;
  o.setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                              HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                              HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
  o.setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                               HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                               HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
  if (body.kinematic) return;
  // Freezing an axis stops the motion along it that the body already has.
  o.setLinearVelocity(o.getLinearVelocity() * o.getLinearFactor());
  o.setAngularVelocity(o.getAngularVelocity() * o.getAngularFactor());
  if (rb.useGravity_) {
    o.setFlags(o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    o.setGravity(ToBt(gravity));
  } else {
    o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    o.setGravity(btVector3(0, 0, 0));
  }
  // Small fast bodies are swept so that they cannot pass through a thin wall or a character.
  btVector3 min, max;
  o.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
  const btVector3 extent = (max - min) * 0.5f;
  const float smallest = std::max(std::min({extent.x(), extent.y(), extent.z()}), 0.005f);
  o.setCcdMotionThreshold(smallest);
  o.setCcdSweptSphereRadius(smallest * 0.8f);
}

// ---------------------------------------------------------------- following the transforms

void PhysicsWorld::Sync() {
  impl_->Sync(false);
}

void PhysicsWorld::Impl::Sync(bool stepping) {
  // Queries and moves come often between steps; most find nothing changed.
  if (!stepping && !matrixChanged && dirty.empty() && Transform::poseChanges() == syncedPoses) return;
  if (stepping && GameObject::layerChanges() != syncedLayers) {
    // Layers are read once a step: a layer change takes effect at the next step.
    syncedLayers = GameObject::layerChanges();
    for (auto& body : bodies) {
      if (body->owner->layer() != body->layer) {
        world.removeRigidBody(body->object.get());
        AddToWorld(*body);
      }
    }
  }
  if (matrixChanged) {
    matrixChanged = false;
    for (auto& body : bodies) {
      world.removeRigidBody(body->object.get());
      AddToWorld(*body);
    }
  }
  // Objects whose scale changed are rebuilt, which may mark more: repeat until settled.
  for (int pass = 0; pass < 4 && (!dirty.empty() || pass == 0); ++pass) {
    std::vector<Ref<GameObject>> batch;
    batch.swap(dirty);
    dirtyIds.clear();
    for (const Ref<GameObject>& object : batch) {
      if (!object) continue;
      resizing = resized.contains(object->GetInstanceID());
      Rebuild(*object);
    }
    resizing = false;
    resized.clear();
    // Only what moved or has a kinematic move to make, in build order as every body once was.
    for (PhysicsBody* body : movers) {
      if (body->rigidbody && (body->rigidbody->movePosition_ || body->rigidbody->moveRotation_)) Queue(*body);
    }
    std::vector<PhysicsBody*> following;
    following.swap(toFollow);
    std::sort(following.begin(), following.end(),
              [](const PhysicsBody* a, const PhysicsBody* b) { return a->order < b->order; });
    for (PhysicsBody* body : following) body->queued = false;
    std::vector<Ref<GameObject>> rescaled;
    for (PhysicsBody* body : following) Follow(*body, rescaled);
    for (const Ref<GameObject>& object : rescaled) {
      if (object && dirtyIds.insert(object->GetInstanceID()).second) {
        dirty.push_back(object);
        resized.insert(object->GetInstanceID());
      }
    }
  }
  syncedPoses = Transform::poseChanges();
}

void PhysicsWorld::Impl::Follow(PhysicsBody& body, std::vector<Ref<GameObject>>& rescaled) {
  Transform& t = *body.transform;
  Rigidbody* rb = body.rigidbody;
  const bool moveRequested = rb && (rb->movePosition_ || rb->moveRotation_);
  if (t.version() == body.transformVersion && !moveRequested) return;
  GameObject& object = *body.owner;
  btRigidBody& o = *body.object;
  if (t.version() != body.transformVersion) {
    body.transformVersion = t.version();
    if (!SameVector(t.lossyScale(), body.scale)) {
      rescaled.emplace_back(object);
      return;
    }
    // Bullet drops the contact of a sleeping body with a kinematic one that moves away from it,
    // so what rests on a moved collider is woken here.
    if (body.kind != BodyKind::Dynamic) WakeTouching(o);
    btTransform pose = PoseOf(t);
    if (body.kind == BodyKind::Character) {
      pose = btTransform(btQuaternion::getIdentity(), pose.getOrigin() + body.locals.front().getOrigin());
    } else if (body.kind == BodyKind::Static) {
      pose = pose * body.locals.front();
      if (!body.moving) {
        // A moved static would leave what rests on it asleep in the air; a kinematic wakes it.
        body.moving = true;
        world.removeRigidBody(&o);
        MakeKinematic(o);
        AddToWorld(body);
      }
    }
    // A transform written by code is a teleport: no speed is made up from the jump.
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    if (body.kind == BodyKind::Dynamic && !body.kinematic) o.activate(true);
    world.updateSingleAabb(&o);
  }
  if (moveRequested && body.kinematic) {
    btTransform target = o.getWorldTransform();
    if (rb->movePosition_) target.setOrigin(ToBt(*rb->movePosition_));
    if (rb->moveRotation_) target.setRotation(ToBt(rb->moveRotation_->normalized()));
    rb->movePosition_.reset();
    rb->moveRotation_.reset();
    // Only the world transform: the step makes the body's speed from the move and pushes with it.
    o.setWorldTransform(target);
    world.updateSingleAabb(&o);
    body.kinematicMove = true;
  }
}

void PhysicsWorld::FixedStep(double stepSeconds) {
  impl_->Sync(true);
  const auto h = static_cast<btScalar>(stepSeconds);
  impl_->RememberVelocities(h);
  impl_->world.stepSimulation(h, 1, h);
  impl_->WriteBack();
  impl_->Evaluate();
}

void PhysicsWorld::Impl::RememberVelocities(btScalar step) {
  // Colliders without a body of their own are left out: they only ever jump to where their
  // transform is put, which resets the interpolation pose too, so what they travel in a step is
  // always nothing.
  for (PhysicsBody* body : movers) {
    const btRigidBody& o = *body->object;
    body->velocityEarlier = body->velocityBefore;
    if (body->controller) {
      body->velocityBefore = body->controller->velocity();
    } else if (body->kind == BodyKind::Dynamic && !body->kinematic) {
      body->velocityBefore = FromBt(o.getLinearVelocity());
    } else if (step > 0) {
      // Moved by code: what it will travel in this step (nothing after a teleport, which resets
      // the interpolation pose too).
      body->velocityBefore =
          FromBt((o.getWorldTransform().getOrigin() - o.getInterpolationWorldTransform().getOrigin()) / step);
    }
  }
}

void PhysicsWorld::Impl::WriteBack() {
  for (PhysicsBody* body : movers) {
    if (body->kind != BodyKind::Dynamic) continue;
    btRigidBody& o = *body->object;
    const bool simulated = !body->kinematic && o.isActive();
    if (!simulated && !body->kinematicMove) continue;
    body->kinematicMove = false;
    const btTransform& pose = o.getWorldTransform();
    Transform& t = body->owner->transform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    body->transformVersion = t.version();
  }
}

// ---------------------------------------------------------------- rigid body access

void PhysicsWorld::ApplyRigidbodySettings(Rigidbody& body) {
  if (body.body_) impl_->ApplySettings(*body.body_);
}

Vector3 PhysicsWorld::VelocityOf(const Rigidbody& body) const {
  if (body.isKinematic() || Kinematic(body, body.body_)) return Vector3::zero();
  return body.body_ ? FromBt(body.body_->object->getLinearVelocity()) : body.velocity_;
}

void PhysicsWorld::SetVelocity(Rigidbody& body, const Vector3& velocity) {
  Sync();
  if (Kinematic(body, body.body_)) return;
  body.velocity_ = velocity;
  if (body.body_) {
    // Frozen axes stop only forces and the solver: a velocity given along one would still move it.
    btRigidBody& o = *body.body_->object;
    o.setLinearVelocity(ToBt(velocity) * o.getLinearFactor());
    o.activate(true);
  }
}

Vector3 PhysicsWorld::AngularVelocityOf(const Rigidbody& body) const {
  // A body made kinematic this frame is rebuilt only at the next sync.
  if (body.isKinematic() || Kinematic(body, body.body_)) return Vector3::zero();
  return body.body_ ? FromBt(body.body_->object->getAngularVelocity()) : body.angularVelocity_;
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& body, const Vector3& velocity) {
  Sync();
  if (Kinematic(body, body.body_)) return;
  body.angularVelocity_ = velocity;
  if (body.body_) {
    // Bullet turns a body by whatever angular velocity it is given, frozen axes or not.
    btRigidBody& o = *body.body_->object;
    o.setAngularVelocity(ToBt(velocity) * o.getAngularFactor());
    o.activate(true);
  }
}

void PhysicsWorld::AddForce(Rigidbody& body, const Vector3& force, int mode) {
  Sync();
  if (!body.body_ || body.body_->kinematic) return;
  btRigidBody& o = *body.body_->object;
  // Neither a force nor an impulse wakes a sleeping body by itself.
  o.activate(true);
  const btVector3 f = ToBt(force);
  switch (static_cast<ForceMode>(mode)) {
    case ForceMode::Force:
      o.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      o.applyCentralForce(f * body.mass_);
      break;
    case ForceMode::Impulse:
      o.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      o.applyCentralImpulse(f * body.mass_);
      break;
  }
}

bool PhysicsWorld::IsSleeping(const Rigidbody& body) const {
  if (!body.body_) return body.sleeping_;
  return !body.body_->kinematic && body.body_->object->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetSleeping(Rigidbody& body, bool sleeping) {
  Sync();
  body.sleeping_ = sleeping;
  if (!body.body_ || body.body_->kinematic) return;
  btRigidBody& o = *body.body_->object;
  if (sleeping) {
    o.setLinearVelocity(btVector3(0, 0, 0));
    o.setAngularVelocity(btVector3(0, 0, 0));
    o.forceActivationState(ISLAND_SLEEPING);
  } else {
    o.forceActivationState(ACTIVE_TAG);
    o.activate(true);
  }
}

// ---------------------------------------------------------------- queries

template <class Visit>
void PhysicsWorld::Impl::ForEachNear(const btVector3& min, const btVector3& max, LayerMask mask,
                                     Visit&& visit) {
  // The candidates go into a buffer kept from query to query: queries come by the dozen each step.
  struct Collect final : btBroadphaseAabbCallback {
    Collect(int mask, std::vector<NearCandidate>& found) : mask(mask), found(found) {}
    int mask;
    std::vector<NearCandidate>& found;
    bool process(const btBroadphaseProxy* proxy) override {
      // One way: the query's mask picks the layers; the other side's matrix row does not matter.
      if (!(proxy->m_collisionFilterGroup & mask)) return true;
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const auto* body = static_cast<const PhysicsBody*>(object->getUserPointer());
      if (!body) return true;
      for (std::size_t i = 0; i < body->colliders.size(); ++i) {
        found.push_back({body->colliders[i], body, static_cast<int>(i)});
      }
      return true;
    }
  };
  std::vector<NearCandidate>& candidates = nearCandidates;
  candidates.clear();
  Collect collect(static_cast<int>(mask.value), candidates);
  broadphase.aabbTest(min, max, collect);
  for (const NearCandidate& c : candidates) {
    if (!visit(*c.collider, *c.body->shapes[static_cast<std::size_t>(c.index)], c.body->ShapeTransform(c.index)))
      return;
  }
}

bool PhysicsWorld::Impl::SphereTouches(const Vector3& center, float radius, const btCollisionShape& shape,
                                       const btTransform& transform) const {
  return detail::SphereTouchesShape(ToBt(center), std::max(radius, 1e-4f), shape, transform);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
  Sync();
  std::vector<Collider*>& touching = impl_->nearHits;
  touching.clear();
  const btVector3 reach(radius, radius, radius);
  impl_->ForEachNear(ToBt(center) - reach, ToBt(center) + reach, mask,
                     [&](Collider& c, const btCollisionShape& shape, const btTransform& transform) {
                       if (c.isTrigger() && triggers == QueryTriggerInteraction::Ignore) return true;
                       if (impl_->SphereTouches(center, radius, shape, transform)) touching.push_back(&c);
                       return true;
                     });
  // Creation order, whatever order the broadphase keeps: only the few found need sorting.
  std::sort(touching.begin(), touching.end(),
            [](const Collider* x, const Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
  return {touching.begin(), touching.end()};
}

bool PhysicsWorld::CheckSphere(const Vector3& center, float radius, LayerMask mask,
                               QueryTriggerInteraction triggers) {
  Sync();
  bool hit = false;
  const btVector3 reach(radius, radius, radius);
  impl_->ForEachNear(ToBt(center) - reach, ToBt(center) + reach, mask,
                     [&](Collider& c, const btCollisionShape& shape, const btTransform& transform) {
                       if (c.isTrigger() && triggers == QueryTriggerInteraction::Ignore) return true;
                       hit = impl_->SphereTouches(center, radius, shape, transform);
                       return !hit;
                     });
  return hit;
}

namespace {

// The nearest hit of a ray on the query's layers: one way, as the sphere queries; triggers when
// asked; never a rigid body's stand-in shape that has no collider behind it.
struct NearestRay final : btCollisionWorld::ClosestRayResultCallback {
  NearestRay(const btVector3& from, const btVector3& to, int mask, bool triggers)
      : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(proxy->m_collisionFilterGroup & mask)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* body = static_cast<const PhysicsBody*>(object->getUserPointer());
    if (!body || body->colliders.empty()) return false;
    return triggers || object->hasContactResponse();
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // A compound names the child it hit; the colliders of a body are in child order.
    child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  int mask;
  bool triggers;
  int child = 0;
};

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers) {
  Sync();
  return RaycastAsSynced(origin, direction, hit, maxDistance, mask, triggers);
}

bool PhysicsWorld::RaycastAsSynced(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                                   float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
  hit = RaycastHit{};
  const float length = direction.magnitude();
  if (!(length > 1e-6f) || !std::isfinite(length)) {
    impl_->engine.log().Error("Physics.Raycast: the direction must be a finite, non-zero vector");
    return false;
  }
  if (!(maxDistance > 0)) return false;
  const float reach = std::min(maxDistance, Physics::kNoLimit);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction / length * reach);
  NearestRay ray(from, to, static_cast<int>(mask.value), triggers == QueryTriggerInteraction::Collide);
  impl_->world.rayTest(from, to, ray);
  if (!ray.hasHit()) return false;
  const auto* body = static_cast<const PhysicsBody*>(ray.m_collisionObject->getUserPointer());
  hit.collider = body ? body->ColliderAt(ray.child) : nullptr;
  if (!hit.collider) return false;
  hit.point = FromBt(ray.m_hitPointWorld);
  hit.normal = FromBt(ray.m_hitNormalWorld.normalized());
  hit.distance = ray.m_closestHitFraction * reach;
  return true;
}

Bounds PhysicsWorld::BoundsOf(const Collider& collider) {
  Sync();
  if (!collider.body_) return Bounds{collider.transform().position(), Vector3::zero()};
  const PhysicsBody& body = *collider.body_;
  btVector3 min, max;
  body.shapes[static_cast<std::size_t>(collider.childIndex_)]->getAabb(
      body.ShapeTransform(collider.childIndex_), min, max);
  return Bounds::FromMinMax(FromBt(min), FromBt(max));
}

// ---------------------------------------------------------------- debug view

namespace {

// Takes down what Bullet draws, in the colour and for the collider being drawn.
class LineCollector final : public btIDebugDraw {
 public:
  explicit LineCollector(Log& log) : log_(log) {}
  std::vector<PhysicsDebugLine> lines;
  const Collider* collider = nullptr;

  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    lines.push_back({FromBt(from), FromBt(to), Color{color.x(), color.y(), color.z(), 1.0f}, collider});
  }
  void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int,
                        const btVector3& color) override {
    drawLine(point, point + normal * kContactLineLength, color);
  }
  void reportErrorWarning(const char* text) override { log_.Warning(fmt::format("Physics debug view: {}", text)); }
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int) override {}
  int getDebugMode() const override { return DBG_DrawWireframe; }

  static constexpr btScalar kContactLineLength = 0.25f;

 private:
  Log& log_;
};

btVector3 DebugColorOf(const PhysicsBody& body, const Collider& collider) {
  if (collider.isTrigger()) return {0.3f, 0.9f, 1.0f};
  switch (body.kind) {
    case BodyKind::Character:
      return {1.0f, 0.9f, 0.1f};
    case BodyKind::Dynamic:
      if (body.kinematic) return {1.0f, 0.5f, 0.1f};
      return body.object->isActive() ? btVector3(0.2f, 1.0f, 0.2f) : btVector3(0.1f, 0.5f, 0.1f);
    case BodyKind::Static:
      return body.moving ? btVector3(1.0f, 0.5f, 0.1f) : btVector3(0.7f, 0.7f, 0.7f);
  }
  return {1.0f, 1.0f, 1.0f};
}

}  // namespace

std::vector<PhysicsDebugLine> PhysicsWorld::DebugLines() {
  Sync();
  Impl& m = *impl_;
  LineCollector collector(m.engine.log());
  m.world.setDebugDrawer(&collector);
  for (const auto& body : m.bodies) {
    for (std::size_t i = 0; i < body->colliders.size(); ++i) {
      collector.collider = body->colliders[i];
      m.world.debugDrawObject(body->ShapeTransform(static_cast<int>(i)), body->shapes[i].get(),
                              DebugColorOf(*body, *body->colliders[i]));
    }
  }
  collector.collider = nullptr;
  // The points that count as touching, as the contact messages see them.
  for (int i = 0; i < m.dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = m.dispatcher.getManifoldByIndexInternal(i);
    const auto* b0 = static_cast<const PhysicsBody*>(manifold->getBody0()->getUserPointer());
    const auto* b1 = static_cast<const PhysicsBody*>(manifold->getBody1()->getUserPointer());
    float threshold = kTouchDistance;
    if (b0 && b0->controller) threshold += b0->controller->skinWidth();
    if (b1 && b1->controller) threshold += b1->controller->skinWidth();
    // The normal points into the side that is simulated, else into a character (Bullet keeps it
    // from b towards a), so that a ball or a character on the floor shows a line rising from it.
    auto weight = [](const btCollisionObject* o, const PhysicsBody* body) {
      return !o->isStaticOrKinematicObject() ? 2 : body && body->reportable ? 1 : 0;
    };
    const bool towardsA = weight(manifold->getBody0(), b0) >= weight(manifold->getBody1(), b1);
    for (int j = 0; j < manifold->getNumContacts(); ++j) {
      const btManifoldPoint& p = manifold->getContactPoint(j);
      if (p.getDistance() > threshold) continue;
      collector.drawContactPoint((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f,
                                 towardsA ? p.m_normalWorldOnB : -p.m_normalWorldOnB, p.getDistance(),
                                 p.getLifeTime(), btVector3(1.0f, 0.2f, 0.2f));
    }
  }
  m.world.setDebugDrawer(nullptr);
  return std::move(collector.lines);
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::Impl::AddContact(Collider& a, Collider& b, const Vector3& point,
                                    const Vector3& normalTowardsA, float separation,
                                    const Vector3& impulseOnA) {
  if (&a == &b) return;
  const bool swap = a.GetInstanceID() > b.GetInstanceID();
  Collider& first = swap ? b : a;
  Collider& second = swap ? a : b;
  touches.push_back({PairKey{first.GetInstanceID(), second.GetInstanceID()},
                     static_cast<std::uint32_t>(touches.size()), &first, &second, point,
                     swap ? normalTowardsA * -1.0f : normalTowardsA, separation,
                     swap ? impulseOnA * -1.0f : impulseOnA});
}

bool PhysicsWorld::Impl::Touching(const PairKey& key) const {
  const auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                   [](const auto& entry, const PairKey& k) { return entry.first < k; });
  return it != pairs.end() && it->first == key;
}

void PhysicsWorld::Impl::Evaluate() {
  touches.clear();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const auto* b0 = static_cast<const PhysicsBody*>(m->getBody0()->getUserPointer());
    const auto* b1 = static_cast<const PhysicsBody*>(m->getBody1()->getUserPointer());
    if (!b0 || !b1 || (!b0->reportable && !b1->reportable)) continue;
    float threshold = kTouchDistance;
    if (b0->controller) threshold += b0->controller->skinWidth();
    if (b1->controller) threshold += b1->controller->skinWidth();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > threshold) continue;
      Collider* c0 = b0->ColliderAt(p.m_index0);
      Collider* c1 = b1->ColliderAt(p.m_index1);
      if (!c0 || !c1) continue;
      const Vector3 point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
      const Vector3 normal = FromBt(p.m_normalWorldOnB);  // from body 1 towards body 0
      AddContact(*c0, *c1, point, normal, p.getDistance(), normal * p.getAppliedImpulse());
    }
  }
  for (const detail::CharacterHit& hit : characterHits) {
    Collider* controller = hit.controller.get();
    Collider* other = hit.other.get();
    if (!controller || !other || !controller->registered_ || !other->registered_) continue;
    AddContact(*controller, *other, hit.point, hit.normal, 0.0f, Vector3::zero());
  }
  characterHits.clear();

  std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
    return x.key < y.key || (x.key == y.key && x.order < y.order);
  });
  std::vector<std::pair<PairKey, PairState>>& current = nextPairs;
  current.clear();
  for (const Touch& t : touches) {
    if (current.empty() || current.back().first != t.key) {
      PairState& state = current.emplace_back(t.key, PairState{}).second;
      state.a = *t.a;
      state.b = *t.b;
      state.trigger = t.a->isTrigger() || t.b->isTrigger();
      if (t.a->body_ && t.b->body_) {
        // How fast they met: the faster of the two steps that brought them together.
        const Vector3 now = t.a->body_->velocityBefore - t.b->body_->velocityBefore;
        const Vector3 earlier = t.a->body_->velocityEarlier - t.b->body_->velocityEarlier;
        state.velocityOfA = earlier.sqrMagnitude() > now.sqrMagnitude() ? earlier : now;
      }
    }
    PairState& state = current.back().second;
    if (state.trigger) continue;
    state.contacts.push_back(ContactPoint{t.point, t.normal, t.separation, t.a, t.b});
    state.impulseOnA += t.impulseOnA;
  }

  // Both lists are sorted: one walk finds what ended, what lasts and what began.
  std::vector<std::pair<Phase, PairState>> events;
  events.reserve(pairs.size() + current.size());
  std::size_t j = 0;
  for (auto& [key, state] : pairs) {
    while (j < current.size() && current[j].first < key) ++j;
    if (j == current.size() || current[j].first != key) events.emplace_back(Phase::Exit, std::move(state));
  }
  std::size_t k = 0;
  for (const auto& [key, state] : current) {
    while (k < pairs.size() && pairs[k].first < key) ++k;
    const bool lasting = k < pairs.size() && pairs[k].first == key;
    events.emplace_back(lasting ? Phase::Stay : Phase::Enter, state);
  }
  pairs.swap(current);
  current.clear();
  for (const auto& [phase, state] : events) Deliver(phase, state);
}

void PhysicsWorld::Impl::Deliver(Phase phase, const PairState& pair) {
  Collider* a = pair.a.get();
  Collider* b = pair.b.get();
  if (!a || !b) return;
  // A handler earlier in this step's messages may have taken one of the two out of the world.
  if (phase != Phase::Exit && !Touching(PairKey{a->GetInstanceID(), b->GetInstanceID()})) return;
  // Contacts ended by a handler are told after both sides have heard this message, so that
  // neither side hears an exit before the matching enter.
  ++delivering;
  Notify(phase, *a, *b, pair, true);
  if (pair.a && pair.b) Notify(phase, *b, *a, pair, false);
  --delivering;
  if (delivering == 0) {
    while (!endedDuringDelivery.empty()) {
      PairState ended = std::move(endedDuringDelivery.front());
      endedDuringDelivery.erase(endedDuringDelivery.begin());
      Deliver(Phase::Exit, ended);
    }
  }
}

void PhysicsWorld::Impl::RecordCharacterHit(Collider& controller, Collider& other, const Vector3& point,
                                            const Vector3& normal) {
  // Compared by address, with no handle made: a kept hit's handles name these same live colliders.
  for (detail::CharacterHit& kept : characterHits) {
    if (kept.controller.get() == &controller && kept.other.get() == &other) {
      kept.point = point;
      kept.normal = normal;
      return;
    }
  }
  characterHits.push_back({controller, other, point, normal});
}

void PhysicsWorld::Impl::EndContactsOf(const Collider& collider) {
  const std::uint64_t id = collider.GetInstanceID();
  std::erase_if(characterHits, [&](const detail::CharacterHit& h) {
    return h.controller.get() == &collider || h.other.get() == &collider;
  });
  std::vector<PairState> ended;
  std::erase_if(pairs, [&](auto& entry) {
    if (entry.first.a != id && entry.first.b != id) return false;
    ended.push_back(std::move(entry.second));
    return true;
  });
  if (engine.shuttingDown()) return;
  for (PairState& state : ended) {
    state.contacts.clear();
    if (delivering > 0) {
      endedDuringDelivery.push_back(std::move(state));
    } else {
      Deliver(Phase::Exit, state);
    }
  }
}

std::shared_ptr<const std::vector<Ref<Behaviour>>> PhysicsWorld::Impl::BehavioursOf(GameObject& object) {
  const auto& components = object.components();
  const std::uint64_t last = components.empty() ? 0 : components.back()->GetInstanceID();
  Receivers& entry = receivers[&object];
  if (entry.behaviours && entry.components == components.size() && entry.lastComponent == last) {
    return entry.behaviours;
  }
  auto found = std::make_shared<std::vector<Ref<Behaviour>>>();
  for (const auto& component : components) {
    if (auto* b = dynamic_cast<Behaviour*>(component.get())) found->emplace_back(b);
  }
  entry.components = components.size();
  entry.lastComponent = last;
  entry.behaviours = std::move(found);
  return entry.behaviours;
}

void PhysicsWorld::Impl::Notify(Phase phase, Collider& self, Collider& other, const PairState& pair,
                                bool selfIsA) {
  std::shared_ptr<const std::vector<Ref<Behaviour>>> lists[2] = {BehavioursOf(self.gameObject()), nullptr};
  if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject()) {
    lists[1] = BehavioursOf(rb->gameObject());
  }
  // Most of a floor's tiles have no one to tell.
  const bool anyone = !lists[0]->empty() || (lists[1] && !lists[1]->empty());
  if (!anyone) return;
  // One message is never handed out inside another (exits that a handler causes wait until the
  // message ends), so one Collision and its contact buffer serve them all; a nested one, should a
  // handler step the world, gets its own.
  Collision nested;
  Collision& collision = collisionInUse ? nested : collisionScratch;
  struct Claim {
    bool& inUse;
    bool claimed;
    ~Claim() {
      if (claimed) inUse = false;
    }
  } claim{collisionInUse, !collisionInUse};
  collisionInUse = true;
  collision.collider = nullptr;
  collision.rigidbody = nullptr;
  collision.gameObject = nullptr;
  collision.transform = nullptr;
  collision.impulse = Vector3::zero();
  collision.relativeVelocity = Vector3::zero();
  collision.contacts.clear();
  if (!pair.trigger) {
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    collision.gameObject = &other.gameObject();
    collision.transform = &other.transform();
    collision.impulse = selfIsA ? pair.impulseOnA : pair.impulseOnA * -1.0f;
    collision.relativeVelocity = selfIsA ? pair.velocityOfA : pair.velocityOfA * -1.0f;
    collision.contacts.reserve(pair.contacts.size());
    for (const ContactPoint& c : pair.contacts) {
      collision.contacts.push_back(
          selfIsA ? c : ContactPoint{c.point, c.normal * -1.0f, c.separation, &self, &other});
    }
  }
  const Ref<Collider> selfRef(self);
  const Ref<Collider> otherRef(other);
  for (const auto& list : lists) {
    if (!list) continue;
    for (const Ref<Behaviour>& b : *list) {
      if (!selfRef || !otherRef) return;
      if (!b || !b->isActiveAndEnabled()) continue;
      if (pair.trigger) {
        switch (phase) {
          case Phase::Enter:
            b->OnTriggerEnter(other);
            break;
          case Phase::Stay:
            b->OnTriggerStay(other);
            break;
          case Phase::Exit:
            b->OnTriggerExit(other);
            break;
        }
      } else {
        switch (phase) {
          case Phase::Enter:
            b->OnCollisionEnter(collision);
            break;
          case Phase::Stay:
            b->OnCollisionStay(collision);
            break;
          case Phase::Exit:
            b->OnCollisionExit(collision);
            break;
        }
      }
    }
  }
}

}  // namespace platform
