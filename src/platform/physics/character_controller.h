#pragma once
// CharacterController: an upright capsule moved by code. Move collides and slides against solid
// colliders, climbs steps up to stepOffset and slopes up to slopeLimit, and keeps skinWidth away
// from what it touches. Other bodies and triggers see it as a solid kinematic capsule.

#include <cstdint>

#include "platform/physics/collider.h"

namespace platform {

enum class CollisionFlags : std::uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
  return a = a | b;
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

class CharacterController : public Collider {
 public:
  // Moves by `motion` (world units, not per second) and says which sides touched something.
  CollisionFlags Move(const Vector3& motion);

  // Whether the last Move touched a walkable surface below.
  bool isGrounded() const { return HasFlag(collisionFlags_, CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return collisionFlags_; }
  // What the last Move achieved, per second of the frame or step it ran in.
  const Vector3& velocity() const { return velocity_; }

  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& value);
  float radius() const { return radius_; }
  void SetRadius(float value);
  float height() const { return height_; }
  void SetHeight(float value);
  // Steepest walkable surface, degrees from level.
  float slopeLimit() const { return slopeLimit_; }
  void SetSlopeLimit(float degrees);
  // Highest ledge that a sideways move climbs.
  float stepOffset() const { return stepOffset_; }
  void SetStepOffset(float value);
  // The gap kept between the capsule and what it touches.
  float skinWidth() const { return skinWidth_; }
  void SetSkinWidth(float value);

  ColliderShape shape() const override;

 private:
  friend class PhysicsWorld;
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float slopeLimit_ = 45.0f;
  float stepOffset_ = 0.3f;
  float skinWidth_ = 0.02f;
  CollisionFlags collisionFlags_ = CollisionFlags::None;
  Vector3 velocity_;
};

}  // namespace platform
