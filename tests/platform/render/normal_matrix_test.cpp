// The normal matrix the renderer uploads once per draw: normals it carries into world space stay
// at right angles to the surface and on its outer side, for squashed, stretched, turned, moved and
// mirrored objects and for posed bones inside them.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/render/gl_renderer.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;

namespace {

struct ModelCase {
  std::string name;
  Matrix4x4 model;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

Vector3 Apply(const std::array<float, 9>& columns, Vector3 v) {
  return {columns[0] * v.x + columns[3] * v.y + columns[6] * v.z,
          columns[1] * v.x + columns[4] * v.y + columns[7] * v.z,
          columns[2] * v.x + columns[5] * v.y + columns[8] * v.z};
}

class NormalMatrix : public ::testing::TestWithParam<ModelCase> {};

// N is the inverse transpose of the model's 3x3 exactly when dot(N a, M b) = dot(a, b) for every
// pair: a normal a stays at right angles to every tangent b, and on the side the surface faces.
TEST_P(NormalMatrix, KeepsEveryNormalAtRightAnglesAndFacingOut) {
  const Matrix4x4& model = GetParam().model;
  const std::array<float, 9> normal = GlRenderer::NormalMatrix(model);
  const std::vector<Vector3> directions = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3f, -0.8f, 0.5f}, {-1, 2, 0.25f}};
  for (const Vector3& a : directions) {
    for (const Vector3& b : directions) {
      const Vector3 worldNormal = Apply(normal, a);
      const Vector3 worldTangent = model.MultiplyVector(b);
      EXPECT_NEAR(Vector3::Dot(worldNormal, worldTangent), Vector3::Dot(a, b), 1e-4f)
          << "normal " << a << " against direction " << b;
    }
  }
}

const Quaternion kTurned = Quaternion::Euler(30, 50, -20);

INSTANTIATE_TEST_SUITE_P(
    Render, NormalMatrix,
    ::testing::Values(
        ModelCase{"Identity", Matrix4x4::identity()},
        ModelCase{"MovedAndTurned", Matrix4x4::TRS({4, -2, 9}, kTurned, Vector3::one())},
        ModelCase{"UniformlyScaled", Matrix4x4::TRS({0, 1, 0}, kTurned, {2.5f, 2.5f, 2.5f})},
        ModelCase{"SquashedAndTurned", Matrix4x4::TRS({1, 2, 3}, kTurned, {3.0f, 0.25f, 1.5f})},
        ModelCase{"MirroredAndTurned", Matrix4x4::TRS({0, 0, 0}, kTurned, {-2.0f, 1.0f, 0.5f})},
        ModelCase{"TinyAndStretched", Matrix4x4::TRS({0, 0, 0}, kTurned, {0.01f, 0.02f, 0.005f})},
        // A posed bone inside a stretched, turned character: the pair the skinned path uploads.
        ModelCase{"BoneInsideAStretchedCharacter",
                  Matrix4x4::TRS({5, 0, 5}, Quaternion::Euler(0, 90, 0), {1.0f, 1.4f, 1.0f}) *
                      Matrix4x4::TRS({0, 0.6f, 0}, Quaternion::Euler(40, 0, 15), {1.2f, 0.8f, 1.0f})}),
    [](const ::testing::TestParamInfo<ModelCase>& info) { return info.param.name; });

TEST(NormalMatrixFlat, AnObjectScaledFlatGivesFiniteNormals) {
  const std::array<float, 9> normal = GlRenderer::NormalMatrix(Matrix4x4::TRS({1, 1, 1}, kTurned, {1, 0, 1}));
  for (float f : normal) EXPECT_TRUE(std::isfinite(f));
  // Flattened to a sheet, the sheet's own normal (local +Y) still points somewhere.
  EXPECT_GT(Apply(normal, Vector3::up()).magnitude(), 0.1f);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
