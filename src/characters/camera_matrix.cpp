#include "characters/camera_matrix.h"

#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"

using namespace platform;

namespace {

// The rotation of an affine matrix whatever its scale: the directions of its Z and Y columns
// carry it, and LookRotation keeps it a proper rotation even when a scaled chain adds skew.
Quaternion RotationOf(const Matrix4x4& m) {
  const Vector4 z = m.GetColumn(2);
  const Vector4 y = m.GetColumn(1);
  return Quaternion::LookRotation({z.x, z.y, z.z}, {y.x, y.y, y.z});
}

}  // namespace

void CameraMatrix::Update() {
  if (!sphere || !cube || !player) return;
  const Matrix4x4 m =
      sphere->localToWorldMatrix() * cube->localToWorldMatrix() * player->localToWorldMatrix();
  transform().SetPositionAndRotation(m.GetPosition(), RotationOf(m));
}
