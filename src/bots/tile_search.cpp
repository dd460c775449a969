/*
 * Supplies the geometry of a tile search as free functions that keep no state of their own.
 */
#include "bots/tile_search.h"

#include <cmath>

#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

using namespace platform;

namespace tile_search {

Vector3 RandomPointInBounds(const Bounds& bounds) {
  const Vector3 min = bounds.min();
  const Vector3 max = bounds.max();
  // Drawn in axis order, so a seeded run gives the same point everywhere.
  const float x = Random::Range(min.x, max.x);
  const float y = Random::Range(min.y, max.y);
  const float z = Random::Range(min.z, max.z);
  return {x, y, z};
}

Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal, float yaw) {
  // A local angle of 30 with a yaw of 60 gives 90, about (1, 0, 0): zero points along +Z and
  // angles grow toward +X.
  if (!angleIsGlobal) angleInDegrees += yaw;
  const float a = angleInDegrees * Mathf::Deg2Rad;
  return {std::sin(a), 0, std::cos(a)};
}

bool InCone(const Transform& from, const Vector3& target, float coneDegrees) {
  const Vector3 toTarget = (target - from.position()).normalized();
  // A cone of 90 accepts targets less than 45 degrees off the forward direction, height difference
  // included.
  return Vector3::Angle(from.forward(), toTarget) < coneDegrees * 0.5f;
}

}  // namespace tile_search
