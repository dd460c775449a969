/*
 * Keeps the local position, rotation and scale as the source and derives world values through the
 * parent chain. Local setters end in MarkDirty, which flags the whole subtree, and a matrix is
 * rebuilt when next read. World setters convert into the parent's space and then use the local
 * setters. SetParent relinks both sides, then either restores the world pose or just marks the
 * subtree.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {

void Transform::MarkDirty() {
  dirty_ = true;
  ++version_;
  ++poseChanges_;
  // The watcher runs before the children are marked, so their cached matrices may still be old
  // during this call.
  if (poseWatcher_) poseWatcher_->PoseChanged(*this);
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q.normalized();
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  // The parent brings its own matrix up to date first, so one read refreshes every dirty ancestor.
  if (dirty_) {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return localToWorld_;
}

Vector3 Transform::position() const { return parent_ ? localToWorldMatrix().GetPosition() : localPosition_; }

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetForward(const Vector3& direction) {
  // A direction shorter than about 1e-6 gives no heading, so the rotation stays as it is.
  if (direction.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, Vector3::up()));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return localToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
  // Self turns the delta by the rotation but does not scale it, so the length is in world units.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
  const Quaternion q = Quaternion::Euler(eulers);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left.
    SetLocalRotation(localRotation_ * q);
  } else {
    const Quaternion world = rotation();
    SetRotation(q * world);
  }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
  } else {
    SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
  }
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 direction = target - position();
  if (direction.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // The walk starts at newParent itself, so parenting to oneself is refused too. A cycle would
  // make root() and MarkDirty run without end.
  for (Transform* t = newParent; t; t = t->parent_) {
    if (t == this) {
      engine().log().Error(fmt::format("SetParent: \"{}\" cannot become a child of its own descendant",
                                       gameObject().name()));
      return;
    }
  }
  GameObject& object = gameObject();
  const bool wasActive = object.activeInHierarchy();
  // World values are read through the old parent, so they must be taken before parent_ changes.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();

  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
    object.keptAcrossLoads_ = false;  // only roots are kept; a child goes with its root
  }

  if (worldPositionStays) {
    SetPositionAndRotation(worldPosition, worldRotation);
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
    // World scale 2 under a parent scale of 4 gives local 0.5. A zero parent scale cannot be
    // divided out, so the world value is kept as the local one.
    auto safeDivide = [](float a, float b) { return b == 0.0f ? a : a / b; };
    SetLocalScale({safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                   safeDivide(worldScale.z, parentScale.z)});
  } else {
    MarkDirty();
  }

  const bool nowActive = object.activeInHierarchy();
  // Reported last, when the links and pose are already in their new state, and only if activity
  // really flipped.
  if (wasActive != nowActive && !object.destroyRequested()) engine().OnActiveChanged(object, nowActive);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::Find(std::string_view childName) const {
  // Looks at direct children only; the first match in child order wins.
  for (Transform* child : children_) {
    if (child->gameObject().name() == childName) return child;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  // Starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

}  // namespace platform
