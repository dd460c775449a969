#include "platform/math/vector3.h"

#include <ostream>

namespace platform {

namespace {

// Below this length float noise outweighs the direction.
constexpr float kNormalizeEpsilon = 1e-5f;

}  // namespace

Vector3 Vector3::normalized() const {
  const float length = magnitude();
  return length > kNormalizeEpsilon ? *this / length : zero();
}

float Vector3::Distance(Vector3 a, Vector3 b) {
  return (a - b).magnitude();
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  // atan2 of |cross| and dot keeps full precision near 0 and 180 degrees, where acos of a dot
  // product loses it.
  const float sine = Cross(from, to).magnitude();
  const float cosine = Dot(from, to);
  return std::atan2(sine, cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  const float angle = Angle(from, to);
  return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const Vector3 delta = target - current;
  const float sqrDistance = delta.sqrMagnitude();
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
  maxLength = Mathf::Max(0.0f, maxLength);
  if (vector.sqrMagnitude() <= maxLength * maxLength) return vector;
  return vector.normalized() * maxLength;
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
  const float sqrLength = onNormal.sqrMagnitude();
  if (sqrLength < kNormalizeEpsilon * kNormalizeEpsilon) return zero();
  return onNormal * (Dot(vector, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
  return vector - Project(vector, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  const Vector3 n = normal.normalized();
  return direction - n * (2.0f * Dot(direction, n));
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  // A Padé-style fit of exp(-omega * dt) that stays stable for large steps.
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  const Vector3 goal = target;
  const float maxChange = Mathf::Max(0.0f, maxSpeed) * smoothTime;
  const Vector3 change = ClampMagnitude(current - target, maxChange);
  target = current - change;

  const Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  Vector3 output = target + (change + temp) * decay;

  // A large step can carry the value past the goal; stop on it instead of springing back.
  if (Dot(goal - current, output - goal) > 0.0f) {
    output = goal;
    velocity = zero();
  }
  return output;
}

std::ostream& operator<<(std::ostream& out, Vector3 v) {
  return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace platform
