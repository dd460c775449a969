#pragma once
// Colliders: the solid or trigger shapes of a game object. They follow the transform's world pose
// and scale; the physics world (physics_world.h) keeps the simulated copy.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/bounds.h"
#include "platform/math/vector3.h"

namespace platform {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct PhysicsBody;
}

// A collider's shape in its object's local space, before the object's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, ConvexHull };
  Kind kind = Kind::Box;
  Vector3 center;
  Vector3 size;                                        // Box
  float radius = 0;                                    // Sphere, Capsule
  float height = 0;                                    // Capsule: end to end, caps included
  int direction = 1;                                   // Capsule: its axis, 0 = X, 1 = Y, 2 = Z
  std::shared_ptr<const std::vector<Vector3>> points;  // ConvexHull
};

class Collider : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool enabledSelf() const override { return enabled_; }

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);

  // The world-space box around the shape as simulated; empty (zero size at the object's position)
  // while the collider is not in the world.
  Bounds bounds() const;
  // The rigid body this collider moves with: the first enabled one on its object or above.
  Rigidbody* attachedRigidbody() const;

  virtual ColliderShape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Setters of the shape's dimensions call this so that the world rebuilds it before the next step.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  detail::PhysicsBody* body_ = nullptr;
  int childIndex_ = 0;  // this collider's place in its body
  bool registered_ = false;
  bool enabled_ = true;
  bool isTrigger_ = false;
};

class BoxCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& value);
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& value);
  ColliderShape shape() const override;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& value);
  float radius() const { return radius_; }
  void SetRadius(float value);
  ColliderShape shape() const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& value);
  float radius() const { return radius_; }
  void SetRadius(float value);
  // End to end, caps included; a height below twice the radius makes a sphere.
  float height() const { return height_; }
  void SetHeight(float value);
  // The axis of the capsule: 0 = X, 1 = Y, 2 = Z.
  int direction() const { return direction_; }
  void SetDirection(int value);
  ColliderShape shape() const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// The convex hull of a set of points (a mesh's vertices). Objects built from the same points share
// one simulated shape per scale.
class MeshCollider : public Collider {
 public:
  const std::shared_ptr<const std::vector<Vector3>>& points() const { return points_; }
  void SetPoints(std::shared_ptr<const std::vector<Vector3>> points);
  ColliderShape shape() const override;

 private:
  std::shared_ptr<const std::vector<Vector3>> points_;
};

}  // namespace platform
