/*
 * Checks 4x4 transforms: building them from position, rotation and scale, inverting and
 * multiplying them, applying them to points and directions, and converting to and from glm.
 * Vectors are columns, so the right-hand factor acts first and the translation sits in column 3.
 * Elements are addressed as row then column, although storage runs column by column. A shared
 * table of transforms feeds both the composition and the inverse tests.
 */
#include "platform/math/matrix4x4.h"

#include <gtest/gtest.h>
#include <glm/ext/matrix_transform.hpp>

#include "math_test_helpers.h"
#include "platform/math/glm_convert.h"

namespace platform {
namespace ZUMBLY_TEST_UNIT {

using testing_math::Near;

struct TrsCase {
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
};

// The table goes from the identity to mixed rotations with uneven scale. No scale component is
// zero, because the inverse test needs every entry to be invertible.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {2, 2, 2}},
    {{-5, 0.5f, 10}, {30, -45, 60}, {1, 3, 0.5f}},
    {{100, -20, 7}, {-80, 170, 5}, {0.25f, 4, 1}},
};

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
  const Matrix4x4 m = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 1, 1});
  // +X scaled to length 2, turned right by 90 degrees onto -Z, then moved.
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::right()), {10, 0, -2}));
  // Forward has scale 1 on z and is then turned onto +X, giving 1 + 10 = 11. Scaling after the
  // rotation would stretch it by 2 and give 12.
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::forward()), {11, 0, 0}));
  EXPECT_EQ(m.GetPosition(), Vector3(10, 0, 0));
}

TEST(Matrix4x4, TrsAgreesWithQuaternionRotationAndComposition) {
  const Vector3 v{0.5f, -2, 3};
  for (const TrsCase& c : kTrsCases) {
    SCOPED_TRACE(::testing::Message() << "euler " << c.euler);
    const Quaternion q = Quaternion::Euler(c.euler);
    const Matrix4x4 m = Matrix4x4::TRS(c.position, q, c.scale);
    // The wider tolerance leaves room for float rounding at positions as large as 100.
    EXPECT_TRUE(Near(m.MultiplyPoint(v), c.position + q * Vector3::Scale(c.scale, v), 1e-4f));
    EXPECT_TRUE(
        Near(m, Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(c.scale), 1e-5f));
  }
}

TEST(Matrix4x4, InverseRoundTripsTrs) {
  const Vector3 points[] = {{0, 0, 0}, {1, -2, 3}, {-40, 7, 0.5f}};
  for (const TrsCase& c : kTrsCases) {
    SCOPED_TRACE(::testing::Message() << "position " << c.position << " euler " << c.euler);
    const Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
    const Matrix4x4 inverse = m.inverse();
    // Both orders are checked, since matrix products do not commute.
    EXPECT_TRUE(Near(inverse * m, Matrix4x4::identity(), 1e-4f));
    EXPECT_TRUE(Near(m * inverse, Matrix4x4::identity(), 1e-4f));
    for (const Vector3& p : points) {
      EXPECT_TRUE(Near(inverse.MultiplyPoint(m.MultiplyPoint(p)), p, 1e-4f));
    }
  }
}

TEST(Matrix4x4, InverseOfASingularMatrixIsZero) {
  // A zero scale on y flattens space and cannot be undone; the answer is the zero matrix, with no
  // infinities or NaN in it.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
  EXPECT_EQ(Matrix4x4::zero().inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, PointsMoveWithTranslationAndVectorsDoNot) {
  const Matrix4x4 m = Matrix4x4::TRS({5, 6, 7}, Quaternion::Euler(0, 90, 0), {1, 1, 1});
  EXPECT_TRUE(Near(m.MultiplyPoint(Vector3::forward()), {6, 6, 7}));
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::forward()), {6, 6, 7}));
  // A direction is turned but not moved, so the offset of (5, 6, 7) must not appear.
  EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward()), Vector3::right()));
}

TEST(Matrix4x4, MultiplyPointDividesByWAndMultiplyPoint3x4DoesNot) {
  // A default matrix is the identity. Changing its last row to (0, 0, 1, 0) makes w equal to z, so
  // the point (2, 4, 2) is divided by 2 and becomes (1, 2, 1).
  Matrix4x4 projective;
  projective(3, 2) = 1;
  projective(3, 3) = 0;
  EXPECT_TRUE(Near(projective.MultiplyPoint({2, 4, 2}), {1, 2, 1}));
  EXPECT_TRUE(Near(projective.MultiplyPoint3x4({2, 4, 2}), {2, 4, 2}));
  // On the w = 0 plane there is nothing to divide by; no infinities come back.
  EXPECT_TRUE(Near(projective.MultiplyPoint({2, 4, 0}), {2, 4, 0}));
}

TEST(Matrix4x4, ElementsAreRowColumnOverColumnMajorStorage) {
  // The matrix comes from glm, so an accidental swap of rows and columns in the conversion would
  // show up in the reads below.
  const Matrix4x4 m = FromGlm(glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)));
  EXPECT_EQ(m(0, 3), 1.0f);
  EXPECT_EQ(m(1, 3), 2.0f);
  EXPECT_EQ(m(2, 3), 3.0f);
  EXPECT_EQ(m(3, 0), 0.0f);
  EXPECT_EQ(m.GetColumn(3), (Vector4{1, 2, 3, 1}));
  EXPECT_EQ(m.GetRow(0), (Vector4{1, 0, 0, 1}));
  EXPECT_EQ(m.GetPosition(), Vector3(1, 2, 3));
  // glm indexes the column first, so [3][0] is row 0 of column 3. In flat storage that is element
  // 3 * 4 + 0 = 12.
  EXPECT_EQ(ToGlm(m)[3][0], 1.0f);
  EXPECT_EQ(m.data()[12], 1.0f);
  EXPECT_EQ(FromGlm(ToGlm(m)), m);

  const Matrix4x4 t = m.transpose();
  EXPECT_EQ(t(3, 0), 1.0f);
  EXPECT_EQ(t(0, 3), 0.0f);
}

TEST(Matrix4x4, ProductAppliesTheRightHandSideFirst) {
  const Matrix4x4 move = Matrix4x4::Translate({0, 0, 5});
  const Matrix4x4 turn = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
  // Forward is turned to (1, 0, 0) and then moved by 5 along z.
  EXPECT_TRUE(Near((move * turn).MultiplyPoint(Vector3::forward()), {1, 0, 5}));
  // Here forward is first moved to (0, 0, 6), and the turn then swings the whole offset onto x.
  EXPECT_TRUE(Near((turn * move).MultiplyPoint(Vector3::forward()), {6, 0, 0}));
}

}  // namespace ZUMBLY_TEST_UNIT
}  // namespace platform
