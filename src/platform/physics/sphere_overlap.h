#pragma once
// Whether a query sphere touches one simulated shape: closed forms for spheres, capsules and boxes,
// and for other convex shapes (the hulls of tiles) a GJK distance from the sphere's centre to the
// shape's core, less the shape's margin. Never a penetration depth: a centre inside the core is
// simply touching. Included by the sources of src/platform/physics, and by the physics benchmark,
// whose bare-Bullet half runs the same narrow test.

#include <btBulletCollisionCommon.h>

namespace platform::detail {

// True when a point of `shape`, placed in the world by `transform`, lies within `radius` of
// `centre`. Shapes that are not convex (compounds) never touch: a query asks about each child.
bool SphereTouchesShape(const btVector3& centre, btScalar radius, const btCollisionShape& shape,
                        const btTransform& transform);

}  // namespace platform::detail
