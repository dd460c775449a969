#include "platform/math/quaternion.h"

#include <cmath>
#include <ostream>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/math/glm_convert.h"

namespace platform {

namespace {

// Dot products this close to 1 mean the rotations are equal for interpolation purposes; slerp's
// sin(theta) divisor would only add noise.
constexpr float kNearlyParallel = 0.9995f;

Quaternion Scaled(Quaternion q, float s) {
  return {q.x * s, q.y * s, q.z * s, q.w * s};
}
Quaternion Sum(Quaternion a, Quaternion b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

double WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  // Anything that rounds up to a full turn (or is -0) is the start of the circle.
  if (wrapped >= 360.0 || wrapped == 0.0) wrapped = 0.0;
  return wrapped;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
  const Quaternion q = normalized();
  const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
  // Entries of the rotation matrix R = Ry * Rx * Rz, named mRowCol. Expanding the product gives
  // m12 = -sin(x), m02 / m22 = tan(y), m10 / m11 = tan(z), and cos(x) = |(m10, m11)|.
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
  const double m02 = 2.0 * (qx * qz + qw * qy);
  const double m10 = 2.0 * (qx * qy + qw * qz);
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
  const double m12 = 2.0 * (qy * qz - qw * qx);
  const double m20 = 2.0 * (qx * qz - qw * qy);
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

  const double cosX = std::sqrt(m10 * m10 + m11 * m11);
  // atan2 rather than asin keeps pitch accurate close to straight up or down.
  const double pitch = std::atan2(-m12, cosX);
  double yaw = 0.0;
  double roll = 0.0;
  // Float input leaves about 1e-7 of noise in each entry; below this cos(x) the yaw and roll
  // atan2s would mostly measure that noise, so the rotation is treated as gimbal-locked.
  if (cosX > 5e-4) {
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Yaw and roll turn about the same axis here; only their combination is defined.
    yaw = std::atan2(-m20, m00);
  }
  constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
  return {static_cast<float>(WrapDegrees(pitch * kToDegrees)),
          static_cast<float>(WrapDegrees(yaw * kToDegrees)),
          static_cast<float>(WrapDegrees(roll * kToDegrees))};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = axis.normalized();
  if (n == Vector3::zero()) return identity();
  const float half = degrees * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  const Vector3 r = Vector3::Cross(up, f).normalized();
  if (r == Vector3::zero()) return FromToRotation(Vector3::forward(), f);
  const Vector3 u = Vector3::Cross(f, r);
  // The basis (right, up, forward) is the image of (+X, +Y, +Z): the columns of the rotation.
  const glm::mat3 basis(ToGlm(r), ToGlm(u), ToGlm(f));
  return FromGlm(glm::quat_cast(basis)).normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  if (from.normalized() == Vector3::zero() || to.normalized() == Vector3::zero()) return identity();
  // (from x to, |from||to| + from . to) is the turn's quaternion up to scale. It is worked in
  // double: for nearly opposite directions w is the difference of two almost equal numbers, and
  // float rounding would lose the small turn that separates them from an exact half turn.
  const double fx = from.x, fy = from.y, fz = from.z, tx = to.x, ty = to.y, tz = to.z;
  const double lengths = std::sqrt((fx * fx + fy * fy + fz * fz) * (tx * tx + ty * ty + tz * tz));
  const double cw = lengths + (fx * tx + fy * ty + fz * tz);
  if (cw <= 1e-12 * lengths) {
    // Exactly opposite: any axis perpendicular to from gives the half turn.
    Vector3 axis = Vector3::Cross(Vector3::right(), from);
    if (axis.normalized() == Vector3::zero()) axis = Vector3::Cross(Vector3::up(), from);
    return AngleAxis(180.0f, axis);
  }
  const double cx = fy * tz - fz * ty, cy = fz * tx - fx * tz, cz = fx * ty - fy * tx;
  const double length = std::sqrt(cx * cx + cy * cy + cz * cz + cw * cw);
  return {static_cast<float>(cx / length), static_cast<float>(cy / length), static_cast<float>(cz / length),
          static_cast<float>(cw / length)};
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const float sqrLength = Dot(q, q);
  if (sqrLength == 0.0f) return identity();
  return Scaled({-q.x, -q.y, -q.z, q.w}, 1.0f / sqrLength);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The relative rotation's vector part has length sin(angle / 2) and its w cos(angle / 2); atan2
  // of the two stays accurate for tiny angles where acos(dot) does not.
  const Quaternion r = Inverse(a) * b;
  const float sine = Vector3{r.x, r.y, r.z}.magnitude();
  return 2.0f * std::atan2(sine, Mathf::Abs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  a = a.normalized();
  b = b.normalized();
  float dot = Dot(a, b);
  if (dot < 0.0f) {
    b = Scaled(b, -1.0f);
    dot = -dot;
  }
  if (dot > kNearlyParallel) return Sum(Scaled(a, 1.0f - t), Scaled(b, t)).normalized();
  const float theta = std::acos(dot);
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Sum(Scaled(a, wa), Scaled(b, wb)).normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.0f) b = Scaled(b, -1.0f);
  return Sum(Scaled(a, 1.0f - t), Scaled(b, t)).normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle <= maxDegrees) return to;
  if (angle == 0.0f) return to;
  // Slerp parameter of the opposite rotation along the same great circle.
  const float opposite = (angle - 180.0f) / angle;
  return SlerpUnclamped(from, to, Mathf::Max(maxDegrees / angle, opposite));
}

Quaternion Quaternion::normalized() const {
  const float length = std::sqrt(Dot(*this, *this));
  if (!(length > 0.0f) || !std::isfinite(length)) return identity();
  return Scaled(*this, 1.0f / length);
}

std::ostream& operator<<(std::ostream& out, Quaternion q) {
  return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace platform
