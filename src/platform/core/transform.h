#pragma once
// Transform: where a game object is. Local position, rotation and scale relative to its parent;
// world values are derived and cached until something above changes.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace platform {

enum class Space { Self, World };

class Transform final : public Component {
 public:
  Transform() = default;

  // Local values, relative to the parent.
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

  // World values.
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  // World scale ignoring skew from rotated, non-uniformly scaled parents.
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(const Vector3& direction);

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* Find(std::string_view childName) const;
  bool IsChildOf(const Transform& other) const;

  // Rises whenever the world pose of this transform may have changed (its own or an ancestor's);
  // systems that mirror poses (physics, rendering) compare it to skip unchanged objects.
  std::uint64_t version() const { return version_; }
  // Rises whenever any transform's world pose may have changed, so that a mirror of many poses can
  // tell at a glance that none did.
  static std::uint64_t poseChanges() { return poseChanges_; }

  // A system that mirrors this pose (physics) is told each time it may have changed, its own or an
  // ancestor's, so that it keeps a list of what moved instead of comparing every pose it mirrors.
  class PoseWatcher {
   public:
    virtual void PoseChanged(Transform& transform) = 0;

   protected:
    ~PoseWatcher() = default;
  };
  void SetPoseWatcher(PoseWatcher* watcher) { poseWatcher_ = watcher; }

 private:
  friend class Engine;
  void MarkDirty();

  Vector3 localPosition_ = Vector3::zero();
  Quaternion localRotation_ = Quaternion::identity();
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Matrix4x4 localToWorld_ = Matrix4x4::identity();
  mutable bool dirty_ = true;
  std::uint64_t version_ = 1;
  PoseWatcher* poseWatcher_ = nullptr;
  static inline std::uint64_t poseChanges_ = 0;
};

}  // namespace platform
