#include "platform/physics/sphere_overlap.h"

#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

namespace platform::detail {
namespace {

// Relative accuracy at which the distance iteration stops: about a micrometre at a metre.
constexpr btScalar kRelativeError2 = btScalar(1e-12);
constexpr int kMaxIterations = 32;

// GJK over the differences {core point - p}: whether the core of `shape` lies within `reach` of the local
// point p. Each step knows the distance from below (the support plane) and from above (the nearest
// point of the simplex), so it stops as soon as either bound settles the answer.
bool CoreWithin(const btConvexShape& shape, const btVector3& p, btScalar reach) {
  const btScalar reach2 = reach * reach;
  btVoronoiSimplexSolver simplex;
  simplex.reset();
  const btVector3 start = p.fuzzyZero() ? btVector3(1, 0, 0) : p;
  btVector3 v = shape.localGetSupportVertexWithoutMarginNonVirtual(start) - p;
  for (int i = 0; i < kMaxIterations; ++i) {
    const btScalar vv = v.length2();
    // v is a point of the set: the distance is at most |v|. A centre inside the core ends here
    // with v = 0.
    if (vv <= reach2) return true;
    const btVector3 w = shape.localGetSupportVertexWithoutMarginNonVirtual(-v) - p;
    const btScalar vw = v.dot(w);
    // The plane through w across v has the whole set beyond it: the distance is at least vw / |v|.
    if (vw > 0 && vw * vw > vv * reach2) return false;
    // No nearer point to be had: |v| is the distance, and it is beyond reach.
    if (vv - vw <= kRelativeError2 * vv || simplex.inSimplex(w)) return false;
    simplex.addVertex(w, w, btVector3(0, 0, 0));
    // A degenerate simplex means w added nothing: v stays the nearest point found.
    if (!simplex.closest(v)) return false;
  }
  return v.length2() <= reach2;
}

}  // namespace

bool SphereTouchesShape(const btVector3& centre, btScalar radius, const btCollisionShape& shape,
                        const btTransform& transform) {
  const btVector3 p = transform.invXform(centre);
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
      return p.length2() <= reach * reach;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const int axis = capsule.getUpAxis();
      const btScalar half = capsule.getHalfHeight();
      btVector3 nearest(0, 0, 0);
      nearest[axis] = std::clamp(p[axis], -half, half);
      const btScalar reach = radius + capsule.getRadius();
      return (p - nearest).length2() <= reach * reach;
    }
    case BOX_SHAPE_PROXYTYPE: {
      // The box as the collider states it, square corners and all; its margin lies inside.
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      const btVector3 nearest(std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
                              std::clamp(p.z(), -half.z(), half.z()));
      return (p - nearest).length2() <= radius * radius;
    }
    case CONVEX_HULL_SHAPE_PROXYTYPE: {
      const auto& hull = static_cast<const btConvexHullShape&>(shape);
      // Most candidates of a query over a floor of tiles are only near the tile's box (its own
      // frame's, which holds the shape with room to spare).
      btVector3 min, max;
      hull.getAabb(btTransform::getIdentity(), min, max);
      const btVector3 reach(radius, radius, radius);
      const btVector3 below = (min - reach) - p;
      const btVector3 above = p - (max + reach);
      if (below.x() > 0 || below.y() > 0 || below.z() > 0 || above.x() > 0 || above.y() > 0 || above.z() > 0)
        return false;
      return CoreWithin(hull, p, radius + hull.getMarginNonVirtual());
    }
    default:
      break;
  }
  if (!shape.isConvex()) return false;
  const auto& convex = static_cast<const btConvexShape&>(shape);
  return CoreWithin(convex, p, radius + convex.getMarginNonVirtual());
}

}  // namespace platform::detail
