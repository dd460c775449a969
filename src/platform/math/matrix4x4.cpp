#include "platform/math/matrix4x4.h"

#include <cmath>
#include <ostream>

#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace platform {

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  glm::mat4 m = glm::mat4_cast(rotation.normalized().ToGlm());
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(position.x, position.y, position.z, 1.0f);
  return Matrix4x4(m);
}

Vector4 Matrix4x4::GetColumn(int index) const {
  const glm::vec4& c = m_[index & 3];
  return {c.x, c.y, c.z, c.w};
}

Vector4 Matrix4x4::GetRow(int index) const {
  const int r = index & 3;
  return {m_[0][r], m_[1][r], m_[2][r], m_[3][r]};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
  m_[index & 3] = glm::vec4(column.x, column.y, column.z, column.w);
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
  const glm::vec4 p = m_ * glm::vec4(point.x, point.y, point.z, 1.0f);
  if (p.w == 0.0f) return {p.x, p.y, p.z};
  return {p.x / p.w, p.y / p.w, p.z / p.w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 point) const {
  const glm::vec3 p = glm::mat3(m_) * point.ToGlm() + glm::vec3(m_[3]);
  return Vector3::FromGlm(p);
}

Vector3 Matrix4x4::MultiplyVector(Vector3 vector) const {
  return Vector3::FromGlm(glm::mat3(m_) * vector.ToGlm());
}

Matrix4x4 Matrix4x4::inverse() const {
  const float det = determinant();
  if (det == 0.0f || !std::isfinite(det)) return zero();
  return Matrix4x4(glm::inverse(m_));
}

Matrix4x4 Matrix4x4::transpose() const {
  return Matrix4x4(glm::transpose(m_));
}

float Matrix4x4::determinant() const {
  return glm::determinant(m_);
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  return Matrix4x4(a.ToGlm() * b.ToGlm());
}

Vector4 operator*(const Matrix4x4& m, Vector4 v) {
  const glm::vec4 r = m.ToGlm() * glm::vec4(v.x, v.y, v.z, v.w);
  return {r.x, r.y, r.z, r.w};
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& m) {
  out << '[';
  for (int row = 0; row < 4; ++row) {
    if (row > 0) out << "; ";
    out << m(row, 0) << ", " << m(row, 1) << ", " << m(row, 2) << ", " << m(row, 3);
  }
  return out << ']';
}

std::ostream& operator<<(std::ostream& out, Vector4 v) {
  return out << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace platform
