#pragma once
// A 4x4 transform matrix for local-to-world transforms and their inverses. Stored column-major
// like GLM (and OpenGL) and applied to column vectors: (a * b) applies b first. The GLM
// conversions live in glm_convert.h, for the few sources that compute with GLM.

#include <iosfwd>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace platform {

// A row or column of a Matrix4x4; the engine has no other use for four-component vectors.
struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr bool operator==(const Vector4&) const = default;
};

struct Matrix4x4 {
  // Default-constructed matrices are the identity: a zero matrix is never a useful transform.
  Matrix4x4() = default;

  static Matrix4x4 identity() { return Matrix4x4(); }
  static Matrix4x4 zero();
  // Scales, then rotates, then translates.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 position) {
    return TRS(position, Quaternion::identity(), Vector3::one());
  }
  static Matrix4x4 Rotate(Quaternion rotation) { return TRS(Vector3::zero(), rotation, Vector3::one()); }
  static Matrix4x4 Scale(Vector3 scale) { return TRS(Vector3::zero(), Quaternion::identity(), scale); }

  // Row and column indices run 0 to 3; they are masked into range so a bad index stays inside.
  float operator()(int row, int column) const { return m_[(column & 3) * 4 + (row & 3)]; }
  float& operator()(int row, int column) { return m_[(column & 3) * 4 + (row & 3)]; }
  Vector4 GetColumn(int index) const;
  Vector4 GetRow(int index) const;
  void SetColumn(int index, Vector4 column);
  Vector3 GetPosition() const { return {m_[12], m_[13], m_[14]}; }

  // Full transform with the divide by w, for projections. A point that maps to w = 0 has no
  // projection; its undivided coordinates are returned rather than infinities.
  Vector3 MultiplyPoint(Vector3 point) const;
  // Affine transform: ignores the bottom row, so it is cheaper and exact for TRS matrices.
  Vector3 MultiplyPoint3x4(Vector3 point) const;
  // Directions: rotation and scale only, no translation.
  Vector3 MultiplyVector(Vector3 vector) const;

  // The zero matrix when this one is singular, so callers never receive infinities or NaN.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  float determinant() const;

  // The sixteen elements column by column, as OpenGL takes them.
  const float* data() const { return m_; }
  float* data() { return m_; }

  // Exact comparison, element by element.
  bool operator==(const Matrix4x4& other) const;

 private:
  float m_[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, Vector4 v);

std::ostream& operator<<(std::ostream& out, const Matrix4x4& m);
std::ostream& operator<<(std::ostream& out, Vector4 v);

}  // namespace platform
