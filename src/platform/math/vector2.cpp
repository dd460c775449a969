/*
 * Holds the Vector2 operations that need a square root or a stream; they build on the header's
 * inline operators.
 */
#include "platform/math/vector2.h"

#include <ostream>

namespace platform {

namespace {

// Below this length float noise outweighs the direction.
constexpr float kNormalizeEpsilon = 1e-5f;

}  // namespace

Vector2 Vector2::normalized() const {
  const float length = magnitude();
  return length > kNormalizeEpsilon ? *this / length : zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) {
  return (a - b).magnitude();
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  const Vector2 delta = target - current;
  const float sqrDistance = delta.sqrMagnitude();
  // Zero distance must return here, or the division below gives NaN. A negative step skips the
  // reach test and moves away from target. From (0, 0) to (3, 4) with step 2, 25 > 4 gives (1.2,
  // 1.6).
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) {
  // Squaring would turn a negative limit into a positive one.
  maxLength = Mathf::Max(0.0f, maxLength);
  if (vector.sqrMagnitude() <= maxLength * maxLength) return vector;
  return vector.normalized() * maxLength;
}

std::ostream& operator<<(std::ostream& out, Vector2 v) {
  return out << '(' << v.x << ", " << v.y << ')';
}

}  // namespace platform
