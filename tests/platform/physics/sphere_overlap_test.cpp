// Sphere queries against an independent reference: for every collider kind, posed, rotated and
// scaled as the game makes them, thousands of seeded random spheres (inside, around and just either
// side of the surface) must find exactly the colliders whose distance to the centre is at most the
// radius. The reference works in double precision on the shapes' own definitions: centre distance
// for spheres, point-to-segment for capsules, clamping into the box for boxes, and for hulls the
// inside test on every face plane and the nearest of the boundary triangles found by brute force,
// plus the hull's 0.01 margin.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "physics_test_scene.h"
#include "platform/math/mathf.h"
#include "support/hex_prism.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using namespace physics_test;
using platform::testing::Harness;

namespace {

// Answers closer to the surface than this are not judged: float poses and the hull's iterative
// distance are good to well under it.
constexpr double kBand = 1e-3;
// Only hulls carry this margin. Reference::Distance takes it off the distance to the bare faces,
// so balls, capsules and boxes are judged by their exact size.
constexpr double kHullMargin = 0.01;

// Double-precision vector for the reference's own sums, so its rounding stays far below kBand.
struct D3 {
  double x = 0, y = 0, z = 0;
};
D3 operator+(D3 a, D3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
D3 operator-(D3 a, D3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
D3 operator*(D3 a, double s) {
  return {a.x * s, a.y * s, a.z * s};
}
double Dot(D3 a, D3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3 Cross(D3 a, D3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(D3 a) {
  return std::sqrt(Dot(a, a));
}
// Widening adds no precision: whatever was rotated or scaled in float beforehand keeps its float
// rounding, which is part of what kBand allows for.
D3 ToD(Vector3 v) {
  return {v.x, v.y, v.z};
}
double Component(D3 v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The nearest point of triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
D3 ClosestOnTriangle(D3 p, D3 a, D3 b, D3 c) {
  // The regions are tried in a fixed order, corners and edges first and the face last. Each early
  // return leaves the later tests with fewer cases, so the order matters.
  const D3 ab = b - a, ac = c - a, ap = p - a;
  const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const D3 bp = p - b;
  const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const double vc = d1 * d4 - d3 * d2;
  // d1 - d3 equals the squared length of ab, so the quotient is the fraction of the way from a to
  // b. With ab 2 long and p level with 0.5 along it, d1 = 1 and d3 = -3, giving 1/4.
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const D3 cp = p - c;
  const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const double va = d3 * d6 - d5 * d4;
  // The same fraction for edge bc: d4 - d3 is bc dotted with bp, and the two terms together make
  // the squared length of bc.
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // va, vb and vc are unscaled barycentric weights. Their sum is the squared length of the
  // triangle's cross product, so it must not be zero; Hull drops slivers before they get here.
  const double denom = 1.0 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// One collider as the reference sees it, in its own frame (origin and rotation in the world).
struct Reference {
  // Distance switches on this, and each kind reads only its own fields below. The others keep
  // their zero defaults.
  enum class Kind { Ball, Capsule, Box, Hull };
  std::string name;
  // Serves as an identity to compare with the pointers a query returns. The engine owns the
  // collider, so it is valid only while the harness lives.
  const Collider* collider = nullptr;
  Kind kind = Kind::Ball;
  // The centre of the shape in the world for balls, capsules and boxes, with the collider's offset
  // already applied. For hulls it is the object's position, and the points are relative to that.
  Vector3 origin;
  Quaternion rotation = Quaternion::identity();
  double radius = 0;       // Ball, Capsule
  int axis = 1;            // Capsule
  double half = 0;         // Capsule: half the segment between the caps' centres
  D3 halfSize;             // Box
  std::vector<D3> points;  // Hull
  struct Face {
    D3 a, b, c, normal;  // unit outward normal
  };
  std::vector<Face> faces;  // Hull: every triangle of points that lies on the boundary

  // Distance from p to the shape; 0 inside.
  double Distance(Vector3 world) const {
    // The query point is moved into the shape's frame rather than the shape into the world. Scale
    // is already part of the stored sizes, so only a rotation is undone and local distances equal
    // world distances.
    const D3 p = ToD(Quaternion::Inverse(rotation) * (world - origin));
    switch (kind) {
      case Kind::Ball:
        return std::max(Length(p) - radius, 0.0);
      case Kind::Capsule: {
        // The nearest point on the segment is the coordinate along the axis, clamped. With half
        // 0.8 and radius 0.3, a point 1.0 along and 0.4 across is about 0.447 from the cap's
        // centre, so 0.147 from the surface. A half of 0 leaves a ball.
        const double t = std::clamp(Component(p, axis), -half, half);
        const D3 q{axis == 0 ? t : 0.0, axis == 1 ? t : 0.0, axis == 2 ? t : 0.0};
        return std::max(Length(p - q) - radius, 0.0);
      }
      case Kind::Box: {
        // Clamping each coordinate on its own gives the nearest point of an axis-aligned box. A
        // point inside is unchanged by it, so its distance is 0.
        const D3 q{std::clamp(p.x, -halfSize.x, halfSize.x), std::clamp(p.y, -halfSize.y, halfSize.y),
                   std::clamp(p.z, -halfSize.z, halfSize.z)};
        return Length(p - q);
      }
      case Kind::Hull: {
        // One face plane with the point in front of it is enough to put the point outside. The
        // nearest triangle is searched over all faces, since the nearest point may lie on an edge
        // or corner rather than on the face in front.
        bool inside = true;
        double nearest = 1e30;
        for (const Face& f : faces) {
          if (Dot(p - f.a, f.normal) > 0) inside = false;
          nearest = std::min(nearest, Length(p - ClosestOnTriangle(p, f.a, f.b, f.c)));
        }
        // A centre outside the faces by less than the margin also reports 0: at 0.006 from a face
        // it counts as touching for any radius.
        return inside ? 0.0 : std::max(nearest - kHullMargin, 0.0);
      }
    }
    return 0;
  }
};

Reference Ball(const GameObject& o, const SphereCollider& c) {
  const Transform& t = o.transform();
  const Vector3 s = t.lossyScale();
  Reference r;
  r.name = o.name();
  r.collider = &c;
  r.kind = Reference::Kind::Ball;
  r.rotation = t.rotation();
  // The offset is scaled per axis before it is turned; the other way round would move the centre
  // wrongly under uneven scale.
  r.origin = t.position() + t.rotation() * Vector3::Scale(c.center(), s);
  // A sphere stays round under uneven scale, growing by its largest axis: radius 0.6 under scale
  // (1, 2, 1.5) becomes 1.2.
  r.radius = c.radius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return r;
}

// upright: a character's capsule, which keeps to the world's Y whatever its object's rotation.
Reference Capsule(const GameObject& o, const Collider& c, Vector3 centre, float radius, float height,
                  int axis, bool upright) {
  const Transform& t = o.transform();
  const Vector3 s = t.lossyScale();
  // The scale along the axis stretches the height, the larger of the other two widens the radius.
  // For axis 0 under (1.2, 0.8, 1.0) that is 1.2 along and 1.0 across.
  const float along = std::fabs(s[axis]);
  const float across = std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
  Reference r;
  r.name = o.name();
  r.collider = &c;
  r.kind = Reference::Kind::Capsule;
  r.rotation = upright ? Quaternion::identity() : t.rotation();
  // The offset follows the object's rotation even when upright is set; only the capsule's axis
  // then stays vertical.
  r.origin = t.position() + t.rotation() * Vector3::Scale(centre, s);
  r.radius = radius * across;
  r.axis = axis;
  // The height includes both caps, so the radius comes off each end. Height 2.2 scaled by 1.2 with
  // radius 0.3 gives 1.32 - 0.3 = 1.02. Height 0.6 with radius 0.5 would give -0.2 and is held at
  // 0, a ball.
  r.half = std::max(height * along * 0.5 - r.radius, 0.0);
  return r;
}

Reference Box(const GameObject& o, const BoxCollider& c) {
  const Transform& t = o.transform();
  const Vector3 s = t.lossyScale();
  Reference r;
  r.name = o.name();
  r.collider = &c;
  r.kind = Reference::Kind::Box;
  r.rotation = t.rotation();
  r.origin = t.position() + t.rotation() * Vector3::Scale(c.center(), s);
  // Absolute values keep the half extents from going negative under a mirrored scale, since the
  // clamp in Distance needs its lower bound below its upper one. Size (2, 0.5, 1) under scale
  // (1.5, 1, 2) gives (1.5, 0.25, 1).
  r.halfSize =
      ToD(Vector3::Scale(Vector3{std::fabs(c.size().x), std::fabs(c.size().y), std::fabs(c.size().z)},
                         Vector3{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) *
          0.5f);
  return r;
}

// Finds the boundary by trying every triple of points against all the others. The points must
// already be set on the collider. The work grows with the fourth power of their number: 40 points
// make 9880 triples, each tested against 40 points.
Reference Hull(const GameObject& o, const MeshCollider& c) {
  const std::vector<Vector3>& points = *c.points();
  const Transform& t = o.transform();
  Reference r;
  r.name = o.name();
  r.collider = &c;
  r.kind = Reference::Kind::Hull;
  r.rotation = t.rotation();
  r.origin = t.position();
  // The points are scaled before any face is found, so the normals come out right under uneven
  // scale without a correction of their own.
  for (const Vector3& p : points) r.points.push_back(ToD(Vector3::Scale(p, t.lossyScale())));
  const auto& pts = r.points;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    for (std::size_t j = i + 1; j < pts.size(); ++j) {
      for (std::size_t k = j + 1; k < pts.size(); ++k) {
        D3 n = Cross(pts[j] - pts[i], pts[k] - pts[i]);
        const double length = Length(n);
        // Points in a line or on top of each other span no plane, and dividing by their length
        // would spoil the normal.
        if (length < 1e-9) continue;
        n = n * (1.0 / length);
        // Points within 1e-6 of the plane count on neither side, so the triple's own corners and
        // others on the same flat face do not disqualify it.
        int above = 0, below = 0;
        for (const D3& q : pts) {
          const double d = Dot(q - pts[i], n);
          above += d > 1e-6 ? 1 : 0;
          below += d < -1e-6 ? 1 : 0;
        }
        // Points on both sides mean that the plane cuts through the hull, so the triangle is not
        // on its boundary.
        if (above && below) continue;
        // If the remaining points lie above, the normal faces inwards and is flipped. Flat faces
        // with many corners yield overlapping triangles, 1140 for a 20-cornered top; the nearest
        // distance is the same, only slower to find.
        r.faces.push_back({pts[i], pts[j], pts[k], above ? n * -1.0 : n});
      }
    }
  }
  return r;
}

using testing_support::HexPrism;

// A flat many-sided slab a metre deep, as the classic arena's island collides.
std::shared_ptr<const std::vector<Vector3>> IslandSlab() {
  auto points = std::make_shared<std::vector<Vector3>>();
  // Twenty steps of 18 degrees close the circle. Each adds a corner at the top, y 0, and one
  // straight below at -1, so the list holds 40 points.
  for (int i = 0; i < 20; ++i) {
    const float a = static_cast<float>(i) * 18.0f * Mathf::Deg2Rad;
    points->push_back({6.0f * std::cos(a), 0.0f, 6.0f * std::sin(a)});
    points->push_back({6.0f * std::cos(a), -1.0f, 6.0f * std::sin(a)});
  }
  return points;
}

struct SceneCase {
  // Becomes part of the test's name, so it must be unique among the scenes and hold only letters,
  // digits and underscores.
  const char* name;
  // Builds the colliders and says what the reference must expect of each.
  std::function<void(Engine&, std::vector<Reference>&)> build;
  Vector3 sampleCentre;
  Vector3 sampleHalf;  // centres are drawn from this box around sampleCentre
};

// GoogleTest finds this through the type's namespace and prints the name in place of the raw bytes
// of the parameter.
void PrintTo(const SceneCase& c, std::ostream* os) {
  *os << c.name;
}

GameObject& Posed(Engine& engine, const char* name, Vector3 at, Vector3 euler,
                  Vector3 scale = Vector3::one()) {
  GameObject& o = engine.CreateGameObject(name);
  o.transform().SetPosition(at);
  o.transform().SetRotation(Quaternion::Euler(euler));
  o.transform().SetLocalScale(scale);
  return o;
}

// A new scene must push a Reference for each collider it makes, or CheckSphere will find something
// the reference knows nothing of. Its sample box must give a fair share of both answers, as the
// test's last checks demand.
const SceneCase kScenes[] = {
    {"ScaledSphereOffCentre",
     [](Engine& e, std::vector<Reference>& refs) {
       GameObject& o = Posed(e, "ball", {1, 2, 3}, {0, 35, 10}, {1.0f, 2.0f, 1.5f});
       auto& c = o.AddComponent<SphereCollider>();
       c.SetRadius(0.6f);
       c.SetCenter({0.3f, 0.1f, 0.0f});
       refs.push_back(Ball(o, c));
     },
     {1.3f, 2.2f, 3.0f},
     {2.5f, 2.5f, 2.5f}},
    {"CapsulesOnEachAxis",
     [](Engine& e, std::vector<Reference>& refs) {
       const std::array<const char*, 3> names{"capsule x", "capsule y", "capsule z"};
       // One index drives both the collider's direction and the reference's axis. The capsules
       // stand only 0.4 apart and overlap, so one sphere may have to find several of them.
       for (int axis = 0; axis < 3; ++axis) {
         GameObject& o =
             Posed(e, names[static_cast<std::size_t>(axis)], {static_cast<float>(axis) * 0.4f, 0, 0},
                   {20.0f * static_cast<float>(axis), 30.0f, 50.0f}, {1.2f, 0.8f, 1.0f});
         auto& c = o.AddComponent<CapsuleCollider>();
         c.SetDirection(axis);
         c.SetRadius(0.3f);
         c.SetHeight(2.2f);
         c.SetCenter({0.0f, 0.2f, -0.1f});
         refs.push_back(Capsule(o, c, c.center(), c.radius(), c.height(), axis, false));
       }
     },
     {0.4f, 0, 0},
     {2.0f, 2.0f, 2.0f}},
    {"ShortCapsuleIsABall",
     [](Engine& e, std::vector<Reference>& refs) {
       GameObject& o = Posed(e, "short capsule", {0, 0, 0}, {0, 0, 0});
       auto& c = o.AddComponent<CapsuleCollider>();
       c.SetRadius(0.5f);
       // The height is less than the diameter of 1.0, which leaves no segment between the caps.
       c.SetHeight(0.6f);
       refs.push_back(Capsule(o, c, c.center(), c.radius(), c.height(), 1, false));
     },
     {0, 0, 0},
     {1.2f, 1.2f, 1.2f}},
    {"TiltedCharacters",
     [](Engine& e, std::vector<Reference>& refs) {
       for (int i = 0; i < 2; ++i) {
         GameObject& o = Posed(e, i ? "character b" : "character a", {static_cast<float>(i) * 1.1f, 0, 0},
                               {25.0f, 70.0f * static_cast<float>(i), 0});
         // Radius and height stay at the component's defaults and are read back for the reference,
         // so the case follows those defaults if they change.
         auto& c = o.AddComponent<CharacterController>();
         c.SetCenter({0.0f, 1.0f, 0.0f});
         refs.push_back(Capsule(o, c, c.center(), c.radius(), c.height(), 1, true));
       }
     },
     {0.55f, 1.0f, 0.0f},
     {1.8f, 2.0f, 1.6f}},
    {"RotatedScaledBoxes",
     [](Engine& e, std::vector<Reference>& refs) {
       GameObject& a = Posed(e, "box a", {0, 0, 0}, {25, 60, 10}, {1.5f, 1.0f, 2.0f});
       auto& ca = a.AddComponent<BoxCollider>();
       ca.SetSize({2.0f, 0.5f, 1.0f});
       ca.SetCenter({0.2f, 0.0f, 0.1f});
       refs.push_back(Box(a, ca));
       GameObject& b = Posed(e, "box b", {0.5f, 1.2f, 0.3f}, {-40, 15, 80});
       auto& cb = b.AddComponent<BoxCollider>();
       cb.SetSize({0.1f, 0.1f, 0.1f});
       refs.push_back(Box(b, cb));
     },
     {0.2f, 0.5f, 0.1f},
     {2.6f, 2.0f, 2.6f}},
    {"BoxChildOfATurnedParent",
     [](Engine& e, std::vector<Reference>& refs) {
       // The parent's scale is even on all axes, so the turned child stays a true box that half
       // extents can describe. The child's own size (1, 0.4, 0.6) doubles, giving half extents of
       // (1, 0.4, 0.6).
       GameObject& parent = Posed(e, "parent", {2, 0, -1}, {0, 45, 30}, {2.0f, 2.0f, 2.0f});
       GameObject& child = e.CreateGameObject("child box");
       child.transform().SetParent(&parent.transform(), false);
       child.transform().SetLocalPosition({0.5f, 0.0f, 0.0f});
       child.transform().SetLocalRotation(Quaternion::Euler(10, 0, 20));
       auto& c = child.AddComponent<BoxCollider>();
       c.SetSize({1.0f, 0.4f, 0.6f});
       refs.push_back(Box(child, c));
     },
     {2.7f, 0.6f, -1.7f},
     {2.0f, 2.0f, 2.0f}},
    {"RigidbodyWithTwoColliders",
     [](Engine& e, std::vector<Reference>& refs) {
       GameObject& o = Posed(e, "body", {0, 1, 0}, {0, 90, 20});
       auto& box = o.AddComponent<BoxCollider>();
       box.SetCenter({1.0f, 0.0f, 0.0f});
       box.SetSize({0.8f, 0.8f, 0.8f});
       auto& ball = o.AddComponent<SphereCollider>();
       ball.SetCenter({-1.0f, 0.5f, 0.0f});
       ball.SetRadius(0.4f);
       // Kinematic, because the references hold the pose from the build and the scene is stepped
       // once before the first query. A falling body would have left that pose.
       o.AddComponent<Rigidbody>().SetIsKinematic(true);
       refs.push_back(Box(o, box));
       refs.push_back(Ball(o, ball));
     },
     {0, 1, 0},
     {2.0f, 2.0f, 2.0f}},
    {"HexagonTiles",
     [](Engine& e, std::vector<Reference>& refs) {
       // Both tiles share this one list of points. Hull reads it back from the collider, so
       // SetPoints has to come before it.
       const auto hex = HexPrism();
       GameObject& a = Posed(e, "tile a", {0, 0, 0}, {0, 15, 0});
       auto& ca = a.AddComponent<MeshCollider>();
       ca.SetPoints(hex);
       refs.push_back(Hull(a, ca));
       GameObject& b = Posed(e, "tile b", {1.5f, 0.1f, 0.87f}, {0, 0, 0});
       auto& cb = b.AddComponent<MeshCollider>();
       cb.SetPoints(hex);
       refs.push_back(Hull(b, cb));
     },
     {0.75f, 0, 0.43f},
     {2.0f, 0.8f, 1.6f}},
    {"ScaledTiltedTile",
     [](Engine& e, std::vector<Reference>& refs) {
       const auto hex = HexPrism();
       GameObject& o = Posed(e, "big tile", {0, 0, 0}, {20, 40, -10}, {2.0f, 1.5f, 2.0f});
       auto& c = o.AddComponent<MeshCollider>();
       c.SetPoints(hex);
       refs.push_back(Hull(o, c));
     },
     {0, 0, 0},
     {2.6f, 1.5f, 2.6f}},
    {"IslandSlab",
     [](Engine& e, std::vector<Reference>& refs) {
       const auto slab = IslandSlab();
       GameObject& o = Posed(e, "island", {0, 0, 0}, {0, 0, 0});
       auto& c = o.AddComponent<MeshCollider>();
       c.SetPoints(slab);
       refs.push_back(Hull(o, c));
     },
     {0, -0.5f, 0},
     {7.0f, 1.5f, 7.0f}},
};

class SphereAgainstReference : public ::testing::TestWithParam<SceneCase> {};

// The scene is built once and then asked 1500 times. Each reference is compared with OverlapSphere
// on its own, and all of them together with CheckSphere.
TEST_P(SphereAgainstReference, FindsExactlyTheCollidersWithinTheRadius) {
  const SceneCase& scene = GetParam();
  std::vector<Reference> refs;
  Harness harness(OneStepPerFrame());
  harness.RegisterScene(0, [&](Engine& engine) { scene.build(engine, refs); });
  harness.LoadScene(0);
  harness.Step();
  // Stops here on an empty scene, as the draw below takes a remainder by refs.size().
  ASSERT_FALSE(refs.empty());

  // A fixed seed repeats the same spheres on each run, so a reported failure can be found again.
  std::mt19937 generator(20261225u);
  auto uniform = [&](double lo, double hi) {
    // Dropping 8 of the 32 random bits leaves 24, and dividing by 2^24 gives a fraction from 0 up
    // to but not including 1.
    return lo + (hi - lo) * static_cast<double>(generator() >> 8) / static_cast<double>(1u << 24);
  };
  int judged = 0, touching = 0, wrong = 0;
  std::string examples;
  for (int n = 0; n < 1500; ++n) {
    const Vector3 centre{
        scene.sampleCentre.x + static_cast<float>(uniform(-1, 1)) * scene.sampleHalf.x,
        scene.sampleCentre.y + static_cast<float>(uniform(-1, 1)) * scene.sampleHalf.y,
        scene.sampleCentre.z + static_cast<float>(uniform(-1, 1)) * scene.sampleHalf.z,
    };
    // Half the spheres end a few bands either side of one collider's surface; the others are
    // anything from a point to a character's reach.
    const Reference& aim = refs[static_cast<std::size_t>(generator() % refs.size())];
    const double d = aim.Distance(centre);
    double radius = uniform(0.001, 1.5);
    // Two to six bands off the surface is close, yet normally outside the unjudged band. For a
    // distance of 0.5 the radius falls in 0.494 to 0.498 or 0.502 to 0.506.
    if (n % 2 == 0 && d > 0) radius = std::max(d + (generator() % 2 ? 1 : -1) * uniform(2, 6) * kBand, 0.001);
    // A quarter of the draws, when the centre is inside, get a tiny sphere that may not reach the
    // surface at all; it must still be found.
    if (n % 4 == 1 && d == 0) radius = uniform(0.001, 0.02);
    // The comparison below uses this rounded value, so reference and engine judge the same radius.
    const float r = static_cast<float>(radius);

    const std::vector<Collider*> found = Physics::OverlapSphere(centre, r);
    bool anyTouching = false, anyUnsure = false;
    for (const Reference& ref : refs) {
      const double distance = ref.Distance(centre);
      // Too close to call, so neither answer is counted. A centre inside has distance 0 and is
      // judged whatever the radius.
      if (std::fabs(distance - r) < kBand && distance > 0) {
        anyUnsure = true;
        continue;
      }
      const bool expected = distance <= r;
      const bool got =
          std::any_of(found.begin(), found.end(), [&](Collider* c) { return c == ref.collider; });
      ++judged;
      touching += expected ? 1 : 0;
      anyTouching |= expected;
      if (expected != got) {
        // Every mismatch is counted, but only the first eight are written out. The CheckSphere
        // mismatches below share the same count and limit.
        if (++wrong <= 8) {
          examples += fmt::format("  {} at ({:.4f}, {:.4f}, {:.4f}) r {:.4f}: distance {:.4f}, found {}\n",
                                  ref.name, centre.x, centre.y, centre.z, r, distance, got);
        }
      }
    }
    // Skipped if any collider was too close to call, since that one alone could decide the answer.
    if (!anyUnsure && Physics::CheckSphere(centre, r) != anyTouching) {
      if (++wrong <= 8) {
        examples += fmt::format("  CheckSphere at ({:.4f}, {:.4f}, {:.4f}) r {:.4f} said {}\n", centre.x,
                                centre.y, centre.z, r, !anyTouching);
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << judged << " judged answers:\n" << examples;
  // The draw reaches both answers often enough to mean something.
  EXPECT_GT(touching, judged / 5);
  // With 1500 judged answers the touching ones must number from 301 to 1199.
  EXPECT_LT(touching, judged * 4 / 5);
}

INSTANTIATE_TEST_SUITE_P(, SphereAgainstReference, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// A sphere whose centre lies inside a tile touches it, however small the sphere and wherever the
// tile stands, turns and stretches: a depth solver that gives up must not turn that into "apart".
// Centres are drawn inside the prism (within 0.1 % of its sides, and just under its top and bottom).
struct TileCase {
  const char* name;
  int sides;
  // radius reaches to the corners, so the middles of the sides lie nearer to the axis.
  float radius, top, bottom;  // of the prism's corners
};

void PrintTo(const TileCase& c, std::ostream* os) {
  *os << c.name;
}

class SphereInsideATile : public ::testing::TestWithParam<TileCase> {};

TEST_P(SphereInsideATile, TouchesItFromAnywhereInside) {
  const TileCase& tile = GetParam();
  auto points = std::make_shared<std::vector<Vector3>>();
  for (int i = 0; i < tile.sides; ++i) {
    const float a = static_cast<float>(i) * 360.0f / static_cast<float>(tile.sides) * Mathf::Deg2Rad;
    points->push_back({tile.radius * std::cos(a), tile.top, tile.radius * std::sin(a)});
    points->push_back({tile.radius * std::cos(a), tile.bottom, tile.radius * std::sin(a)});
  }
  // The distance from the axis to the middle of a side, 0.866 for a hexagon of radius 1. A circle
  // this wide fits inside the prism at every angle, so no draw needs to be rejected.
  const float apothem = tile.radius * std::cos(Mathf::PI / static_cast<float>(tile.sides));
  std::mt19937 generator(7u);
  auto uniform = [&](float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(generator() >> 8) / static_cast<float>(1u << 24);
  };
  int wrong = 0, asked = 0;
  std::string examples;
  for (int pose = 0; pose < 12; ++pose) {
    const Vector3 at{uniform(-50, 50), uniform(-5, 5), uniform(-50, 50)};
    // Odd poses only turn about Y, even ones tilt as well. Every third pose is also stretched, so
    // poses 0 and 6 combine tilt and stretch.
    const Quaternion turn = pose % 2 ? Quaternion::Euler(0, uniform(0, 360), 0)
                                     : Quaternion::Euler(uniform(-30, 30), uniform(0, 360), uniform(-30, 30));
    const Vector3 scale =
        pose % 3 ? Vector3::one() : Vector3{uniform(0.5f, 3), uniform(0.5f, 3), uniform(0.5f, 3)};
    Harness harness(OneStepPerFrame());
    harness.RegisterScene(0, [&](Engine& engine) {
      GameObject& o = Posed(engine, "tile", at, {0, 0, 0}, scale);
      // Replaces the zero rotation given to Posed with the very quaternion that places the centres
      // below.
      o.transform().SetRotation(turn);
      o.AddComponent<MeshCollider>().SetPoints(points);
    });
    harness.LoadScene(0);
    harness.Step();
    for (int n = 0; n < 1500; ++n) {
      // The square root spreads the centres evenly over the disc's area; without it they would
      // crowd around the axis. A draw of 0.25 lands at half the radius.
      const float across = apothem * 0.999f * std::sqrt(uniform(0, 1));
      const float angle = uniform(0, 360) * Mathf::Deg2Rad;
      Vector3 local{across * std::cos(angle), uniform(tile.bottom, tile.top), across * std::sin(angle)};
      // Every fifth centre sits 1e-4 from an end, before scaling: n = 5, 15 and so on under the
      // top, n = 0, 10 and so on above the bottom.
      if (n % 5 == 0) local.y = n % 10 ? tile.top - 1e-4f : tile.bottom + 1e-4f;
      const Vector3 centre = at + turn * Vector3::Scale(local, scale);
      // Two thirds of the spheres are tiny, down to 0.0001. Every third one is large, up to 3, and
      // can swallow a small tile whole.
      const float radius = n % 3 ? uniform(0.0001f, 0.05f) : uniform(0.05f, 3.0f);
      ++asked;
      const bool check = Physics::CheckSphere(centre, radius);
      // The tile is the only collider in the scene, so exactly one result is right; an empty list
      // and a doubled entry both fail.
      const bool overlap = Physics::OverlapSphere(centre, radius).size() == 1;
      if (!check || !overlap) {
        if (++wrong <= 8) {
          examples +=
              fmt::format("  local ({:.4f}, {:.4f}, {:.4f}) r {:.5f} on pose {}: CheckSphere {}, found {}\n",
                          local.x, local.y, local.z, radius, pose, check, overlap);
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << asked << " centres inside:\n" << examples;
}

// The IslandSlab case has the same corners as IslandSlab() above, and the wide one doubles both
// its sides and its radius.
INSTANTIATE_TEST_SUITE_P(, SphereInsideATile,
                         ::testing::Values(TileCase{"Hexagon", 6, 1.0f, 0.2f, -0.2f},
                                           TileCase{"TallHexagon", 6, 1.0f, 0.5f, -0.5f},
                                           TileCase{"IslandSlab", 20, 6.0f, 0.0f, -1.0f},
                                           TileCase{"WideIslandSlab", 40, 12.0f, 0.0f, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
