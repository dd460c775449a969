/*
 * Ties colliders to the physics world: enabling adds a collider, disabling removes it, and a
 * changed shape property marks its game object dirty there. The setters store the new value first
 * and then go through ShapeChanged, which does nothing while the collider is unregistered. Each
 * shape() packs the current fields into a ColliderShape, so a value set before registration still
 * shows up in it.
 */
#include "platform/physics/collider.h"

#include <fmt/format.h>

#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

void Collider::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  engine().RefreshEnabled(*this);
}

void Collider::SetIsTrigger(bool value) {
  // A repeated value marks nothing dirty; the geometry setters below have no such check.
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

void Collider::OnEnable() {
  PhysicsWorld::Of(engine()).AddCollider(*this);
}

void Collider::OnDisable() {
  // Uses the stored world_ instead of looking it up, so a collider without a world has nothing to
  // undo.
  if (world_) world_->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (registered_ && world_) world_->MarkDirty(gameObject());
}

Bounds Collider::bounds() const {
  // An unregistered collider gets a zero-size box at its transform's position, without any center
  // offset.
  if (!registered_ || !world_) return Bounds{transform().position(), Vector3::zero()};
  return world_->BoundsOf(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Asked for every contact message, of objects with many components: they are walked in place,
  // and told apart by their exact type (Rigidbody is final), far cheaper than a dynamic_cast each.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      if (typeid(*component) != typeid(Rigidbody)) continue;
      auto* rb = static_cast<Rigidbody*>(component.get());
      // An inactive Rigidbody does not end the search; an active one on an ancestor can still be
      // found.
      if (rb->isActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

void BoxCollider::SetCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}
void BoxCollider::SetSize(const Vector3& value) {
  size_ = value;
  ShapeChanged();
}
ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center_;
  s.size = size_;
  return s;
}

void SphereCollider::SetCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}
void SphereCollider::SetRadius(float value) {
  radius_ = value;
  ShapeChanged();
}
ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}

void CapsuleCollider::SetCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}
void CapsuleCollider::SetRadius(float value) {
  radius_ = value;
  ShapeChanged();
}
void CapsuleCollider::SetHeight(float value) {
  height_ = value;
  ShapeChanged();
}
void CapsuleCollider::SetDirection(int value) {
  // Rejected before anything is stored, so a bad value neither replaces the axis nor marks the
  // object dirty.
  if (value < 0 || value > 2) {
    engine().log().Error(
        fmt::format("CapsuleCollider on \"{}\": direction {} is not 0 (X), 1 (Y) or 2 (Z); kept {}",
                    gameObject().name(), value, direction_));
    return;
  }
  direction_ = value;
  ShapeChanged();
}
ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.direction = direction_;
  return s;
}

void MeshCollider::SetPoints(std::shared_ptr<const std::vector<Vector3>> points) {
  // Shares the vector without copying its points. Changing the points through another pointer does
  // not reach ShapeChanged; only a new call here does.
  points_ = std::move(points);
  ShapeChanged();
}
ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::ConvexHull;
  s.points = points_;
  return s;
}

}  // namespace platform
