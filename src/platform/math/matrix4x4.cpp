/*
 * Does the matrix arithmetic by copying the elements into a GLM matrix, letting GLM compute and
 * copying the result back. Row and column access, comparison and printing work on the engine's own
 * elements. inverse asks determinant first, so a singular matrix never reaches GLM's division.
 */
#include "platform/math/matrix4x4.h"

#include <cmath>
#include <ostream>

#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "platform/math/glm_convert.h"

namespace platform {

Matrix4x4 Matrix4x4::zero() {
  Matrix4x4 m;
  for (float& element : m.m_) element = 0.0f;
  return m;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  // Normalizing keeps a quaternion of another length from adding scale of its own.
  glm::mat4 m = glm::mat4_cast(ToGlm(rotation.normalized()));
  // Scaling the columns equals rotation * scale, so the scale acts along the local axes, before
  // the turn.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(position.x, position.y, position.z, 1.0f);
  return FromGlm(m);
}

Vector4 Matrix4x4::GetColumn(int index) const {
  const float* c = m_ + (index & 3) * 4;
  return {c[0], c[1], c[2], c[3]};
}

Vector4 Matrix4x4::GetRow(int index) const {
  const int r = index & 3;
  // Elements of a row lie four apart: row 1 is elements 1, 5, 9 and 13.
  return {m_[r], m_[4 + r], m_[8 + r], m_[12 + r]};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
  float* c = m_ + (index & 3) * 4;
  c[0] = column.x;
  c[1] = column.y;
  c[2] = column.z;
  c[3] = column.w;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
  const glm::vec4 p = ToGlm(*this) * glm::vec4(point.x, point.y, point.z, 1.0f);
  if (p.w == 0.0f) return {p.x, p.y, p.z};
  return {p.x / p.w, p.y / p.w, p.z / p.w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 point) const {
  const glm::mat4 m = ToGlm(*this);
  // The upper 3x3 part turns and scales; the fourth column then adds the translation.
  return FromGlm(glm::mat3(m) * ToGlm(point) + glm::vec3(m[3]));
}

Vector3 Matrix4x4::MultiplyVector(Vector3 vector) const {
  return FromGlm(glm::mat3(ToGlm(*this)) * ToGlm(vector));
}

Matrix4x4 Matrix4x4::inverse() const {
  const float det = determinant();
  // NaN is not equal to zero, hence the second test. Tiny scales can count as singular: 1e-16 on
  // each axis gives 1e-48, which a float rounds to 0.
  if (det == 0.0f || !std::isfinite(det)) return zero();
  return FromGlm(glm::inverse(ToGlm(*this)));
}

Matrix4x4 Matrix4x4::transpose() const {
  return FromGlm(glm::transpose(ToGlm(*this)));
}

float Matrix4x4::determinant() const {
  return glm::determinant(ToGlm(*this));
}

bool Matrix4x4::operator==(const Matrix4x4& other) const {
  for (int i = 0; i < 16; ++i) {
    // A NaN element makes a matrix unequal even to itself.
    if (m_[i] != other.m_[i]) return false;
  }
  return true;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  return FromGlm(ToGlm(a) * ToGlm(b));
}

Vector4 operator*(const Matrix4x4& m, Vector4 v) {
  return FromGlm(ToGlm(m) * ToGlm(v));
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
