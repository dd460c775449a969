#pragma once
// What the hexagon-floor bot brains share: a random point in a box, the horizontal direction of a
// yaw, and the cone test of their tile searches.

#include "platform/math/bounds.h"
#include "platform/math/vector3.h"

namespace platform {
class Transform;
}

namespace tile_search {

// x, y and z each drawn uniformly between the box's minimum and maximum on that axis.
platform::Vector3 RandomPointInBounds(const platform::Bounds& bounds);
// (sin a, 0, cos a) for a in degrees; `yaw` is added first when the angle is not global.
platform::Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal, float yaw);
// Whether `target` lies within the cone of full opening `coneDegrees` around `from`'s forward
// direction: the angle to the unit vector toward it is below half the opening.
bool InCone(const platform::Transform& from, const platform::Vector3& target, float coneDegrees);

}  // namespace tile_search
