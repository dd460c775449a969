#pragma once
// A rotation as a unit quaternion. Euler angles are degrees applied Z first, then X, then Y
// (q = qY * qX * qZ): positive y turns +Z towards +X (right), positive x tilts +Z down.

#include <iosfwd>

#include "platform/math/vector3.h"

namespace platform {

struct Quaternion {
  // Defaults to the identity: an all-zero quaternion is not a rotation at all.
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // The Euler angles that rebuild this rotation, each in [0, 360). Pitch comes back within 90
  // degrees of level; at straight up or down (gimbal lock) all of the yaw goes to y and z is 0.
  Vector3 eulerAngles() const;

  // A rotation of `degrees` about axis (any length); the identity for a zero axis.
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Turns +Z onto forward with +Y as close to up as possible. A zero forward gives the identity;
  // a forward parallel to up gives the shortest turn from +Z.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  // The shortest rotation taking the direction of from onto the direction of to.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static Quaternion Inverse(Quaternion q);
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees, 0 to 180, of the rotation taking a to b.
  static float Angle(Quaternion a, Quaternion b);
  // Spherical interpolation along the shorter arc at constant angular speed; t clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalized linear interpolation along the shorter arc: cheaper than Slerp, not constant speed.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from towards to by at most maxDegrees and returns to exactly once within reach. A
  // negative step turns away, stopping at the opposite rotation.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

  // Unit length; the identity for a zero quaternion.
  Quaternion normalized() const;
  void Normalize() { *this = normalized(); }
};

// (a * b) rotates by b first, then by a: (a * b) * v == a * (b * v).
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
constexpr Quaternion& operator*=(Quaternion& a, Quaternion b) {
  return a = a * b;
}

constexpr Vector3 operator*(Quaternion q, Vector3 v) {
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

// Approximate: true when the two describe the same rotation to within about 0.16 degrees. q and
// -q are the same rotation, so the sign of the dot product is ignored.
constexpr bool operator==(Quaternion a, Quaternion b) {
  const float dot = Quaternion::Dot(a, b);
  return (dot < 0.0f ? -dot : dot) > 1.0f - 1e-6f;
}

std::ostream& operator<<(std::ostream& out, Quaternion q);

}  // namespace platform
