/*
 * Keeps a body's settings and motion on the component and passes them on to the PhysicsWorld that
 * simulates it. While world_ is set, velocity, spin and sleep are read from and written to that
 * world; otherwise the component's own fields stand in. Drag, gravity and constraints are applied
 * to the simulated body in place, while a new mass or kinematic state marks the object for a
 * rebuild.
 */
#include "platform/physics/rigidbody.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"

namespace platform {

void Rigidbody::OnEnable() {
  PhysicsWorld::Of(engine()).AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveRigidbody(*this);
}

void Rigidbody::Changed() {
  if (registered_ && world_) world_->MarkDirty(gameObject());
}

void Rigidbody::SetMass(float value) {
  // Written as a negated comparison so that NaN is refused along with zero and negative masses.
  if (!(value > 0)) {
    engine().log().Error(fmt::format("Rigidbody on \"{}\": mass {} must be positive; kept {}",
                                     gameObject().name(), value, mass_));
    return;
  }
  // The same mass changes nothing: rebuilding the body would drop the forces it was given.
  if (value == mass_) return;
  mass_ = value;
  Changed();
}

void Rigidbody::SetDrag(float value) {
  drag_ = value;
  if (world_) world_->ApplyRigidbodySettings(*this);
}

void Rigidbody::SetAngularDrag(float value) {
  angularDrag_ = value;
  if (world_) world_->ApplyRigidbodySettings(*this);
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity_ = value;
  if (world_) world_->ApplyRigidbodySettings(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
  if (isKinematic_ == value) return;
  if (world_ && !isKinematic_) velocity_ = world_->VelocityOf(*this);
  isKinematic_ = value;
  // Going kinematic clears the kept motion and the sleep flag, so that no earlier speed is left
  // for a rebuild to resume.
  if (value) {
    velocity_ = Vector3::zero();
    angularVelocity_ = Vector3::zero();
    sleeping_ = false;
  }
  Changed();
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
  constraints_ = value;
  if (world_) world_->ApplyRigidbodySettings(*this);
}

Vector3 Rigidbody::velocity() const {
  if (world_) return world_->VelocityOf(*this);
  return isKinematic_ ? Vector3::zero() : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& value) {
  if (isKinematic_) return;
  if (world_) {
    world_->SetVelocity(*this, value);
  } else {
    velocity_ = value;
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (world_) return world_->AngularVelocityOf(*this);
  return isKinematic_ ? Vector3::zero() : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
  if (isKinematic_) return;
  if (world_) {
    world_->SetAngularVelocity(*this, value);
  } else {
    angularVelocity_ = value;
  }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  // A force given while the body is out of the world is dropped, not stored for later.
  if (!registered_ || !world_) return;
  world_->AddForce(*this, force, static_cast<int>(mode));
}

void Rigidbody::MovePosition(const Vector3& position) {
  // A dynamic body jumps there at once through its transform. A kinematic one only records the
  // target, and a second call before it is used replaces the first.
  if (!isKinematic_) {
    transform().SetPosition(position);
    return;
  }
  movePosition_ = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (!isKinematic_) {
    transform().SetRotation(rotation);
    return;
  }
  moveRotation_ = rotation;
}

bool Rigidbody::IsSleeping() const {
  return world_ ? world_->IsSleeping(*this) : sleeping_;
}

void Rigidbody::WakeUp() {
  if (world_) {
    world_->SetSleeping(*this, false);
  } else {
    sleeping_ = false;
  }
}

void Rigidbody::Sleep() {
  if (world_) {
    world_->SetSleeping(*this, true);
  } else {
    sleeping_ = true;
  }
}

}  // namespace platform
