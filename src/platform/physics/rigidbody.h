#pragma once
// Rigidbody: puts its object under the physics simulation (gravity, forces, impulses, contacts)
// with the solid colliders on the same object as its shape; or, kinematic, moved only by code.

#include <cstdint>
#include <optional>

#include "platform/core/component.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace platform {

class PhysicsWorld;
namespace detail {
struct PhysicsBody;
}

enum class ForceMode {
  Force,           // mass · distance / time², spread over the next step
  Acceleration,    // distance / time², whatever the mass
  Impulse,         // mass · distance / time, at once
  VelocityChange,  // distance / time, at once, whatever the mass
};

enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) ==
         static_cast<std::uint32_t>(flag);
}

class Rigidbody final : public Component {
 public:
  // Kilograms; must be positive.
  float mass() const { return mass_; }
  void SetMass(float value);
  // Fraction of the velocity lost per second, 0 to 1.
  float drag() const { return drag_; }
  void SetDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool value);
  // A kinematic body is moved by code only (its transform, MovePosition); forces do nothing. A body
  // whose object has a character controller is kinematic whatever this says: the controller moves it.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool value);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints value);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& value);
  // Radians per second about each world axis; zero while kinematic.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& value);
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // Kinematic bodies: move there during the next step, pushing what is in the way.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void Changed();

  PhysicsWorld* world_ = nullptr;
  detail::PhysicsBody* body_ = nullptr;
  bool registered_ = false;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  // Kept while the body is out of the world, so that a rebuild or re-enable resumes the motion.
  Vector3 velocity_;
  Vector3 angularVelocity_;
  bool sleeping_ = false;
  std::optional<Vector3> movePosition_;
  std::optional<Quaternion> moveRotation_;
};

}  // namespace platform
