// Sphere queries and collider bounds: what touches, in what order, through which masks, and how
// they follow objects that were just made, moved, scaled or switched off.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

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

// Builds small scenes and asks the physics world about them through sphere overlaps, ray casts and
// collider bounds. A test usually registers a scene callback under index 0, lets LoadScene run it,
// then calls the static Physics queries and compares the answers with distances worked out by
// hand. No test here calls Step, so the answers have to come from the objects' present state
// rather than from a simulation pass. Two table-driven suites cover shapes and rays, and the
// remaining tests handle ordering, masks, scaling and bad input. This helper turns found colliders
// into object names, keeping order and duplicates so that both can be compared.
std::vector<std::string> Names(const std::vector<Collider*>& found) {
  std::vector<std::string> names;
  for (Collider* c : found) names.push_back(c->gameObject().name());
  return names;
}

using testing_support::HexPrism;

// The shape is added to an object left at the origin, so surfaceX is also the world x of its
// surface.
struct ShapeCase {
  const char* name;
  std::function<void(GameObject&)> add;
  float surfaceX;  // distance from the object's centre to its surface along +X
};

class SphereQueries : public ::testing::TestWithParam<ShapeCase> {};

// The probe is placed 0.02 to either side of exact contact. For the box with surfaceX 1.0 and a
// probe radius of 0.5, contact is at x = 1.5: a centre at 1.48 must touch and one at 1.52 must
// not. OverlapSphere and CheckSphere are asked the same questions, so the two cannot drift apart
// unnoticed.
TEST_P(SphereQueries, FindAShapeOnlyOnceTheSphereReachesItsSurface) {
  const ShapeCase& c = GetParam();
  Harness harness(OneStepPerFrame());
  harness.RegisterScene(0, [&](Engine& engine) { c.add(engine.CreateGameObject("shape")); });
  harness.LoadScene(0);
  const float radius = 0.5f;
  const Vector3 reaching{c.surfaceX + radius - 0.02f, 0.0f, 0.0f};
  const Vector3 short_{c.surfaceX + radius + 0.02f, 0.0f, 0.0f};
  EXPECT_EQ(Physics::OverlapSphere(reaching, radius).size(), 1u);
  EXPECT_TRUE(Physics::CheckSphere(reaching, radius));
  EXPECT_TRUE(Physics::OverlapSphere(short_, radius).empty());
  EXPECT_FALSE(Physics::CheckSphere(short_, radius));
  EXPECT_TRUE(Physics::CheckSphere(Vector3::zero(), 0.01f)) << "a sphere deep inside touches too";
}

// The last argument names each case from its table entry. GoogleTest accepts only unique names
// made of letters, digits and underscores, so a new ShapeCase needs a name without spaces.
INSTANTIATE_TEST_SUITE_P(
    , SphereQueries,
    ::testing::Values(
        ShapeCase{"Box",
                  [](GameObject& o) {
                    o.AddComponent<BoxCollider>().SetSize({2.0f, 1.0f, 1.0f});
                  },
                  1.0f},
        ShapeCase{"ScaledBox",
                  [](GameObject& o) {
                    // The box keeps its default size here: half of 1 times the scale of 3 gives
                    // the expected 1.5.
                    o.transform().SetLocalScale({3.0f, 1.0f, 1.0f});
                    o.AddComponent<BoxCollider>();
                  },
                  1.5f},
        ShapeCase{"Sphere", [](GameObject& o) { o.AddComponent<SphereCollider>().SetRadius(0.75f); }, 0.75f},
        ShapeCase{"LyingCapsule",
                  [](GameObject& o) {
                    auto& capsule = o.AddComponent<CapsuleCollider>();
                    // Direction 0 lays the capsule along X. Its height counts the round caps, so
                    // the surface is at 3 / 2 = 1.5; if the caps came on top of the height, it
                    // would be further out.
                    capsule.SetDirection(0);
                    capsule.SetHeight(3.0f);
                  },
                  1.5f},
        ShapeCase{"Trigger",
                  [](GameObject& o) {
                    auto& box = o.AddComponent<BoxCollider>();
                    // The queries are called without a trigger argument, so this case also fixes
                    // their default: triggers are found.
                    box.SetIsTrigger(true);
                  },
                  0.5f},
        ShapeCase{"HexagonHull", [](GameObject& o) { o.AddComponent<MeshCollider>().SetPoints(HexPrism()); },
                  1.0f + 0.01f}),  // the hull's margin
    [](const auto& info) { return std::string(info.param.name); });

// The names are created out of alphabetical order, so a sorted result would fail as surely as a
// shuffled one. Results are per collider, not per object or body, which is why "twoShapes" is
// expected twice.
TEST(OverlapSphere, ReturnsEachTouchingColliderOnceInCreationOrder) {
  Harness harness(OneStepPerFrame());
  harness.RegisterScene(0, [&](Engine& engine) {
    for (const char* name : {"c", "a", "far", "b"}) {
      GameObject& o = engine.CreateGameObject(name);
      // The conversion to std::string makes this a comparison of text; two const char pointers
      // would be compared by address.
      o.transform().SetPosition({std::string(name) == "far" ? 10.0f : 0.0f, 0.0f, 0.0f});
      o.AddComponent<SphereCollider>();
    }
    GameObject& twoShapes = engine.CreateGameObject("twoShapes");
    twoShapes.AddComponent<SphereCollider>();
    // Only this second shape is a trigger, so ignoring triggers must drop one "twoShapes" entry
    // and leave the other.
    twoShapes.AddComponent<BoxCollider>().SetIsTrigger(true);
    twoShapes.AddComponent<Rigidbody>().SetIsKinematic(true);
  });
  harness.LoadScene(0);
  EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero(), 1.0f)),
            (std::vector<std::string>{"c", "a", "b", "twoShapes", "twoShapes"}));
  EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero(), 1.0f, LayerMask::Everything(),
                                         QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{"c", "a", "b", "twoShapes"}));
}

// Three spheres share the origin and differ only in layer, so the mask alone decides which are
// found. Masks combine with |, and a layer with no objects on it, such as 3, gives an empty result
// rather than an error.
TEST(OverlapSphere, TheMaskPicksLayersWhateverTheCollisionMatrixSays) {
  Harness harness(OneStepPerFrame());
  harness.RegisterScene(0, [&](Engine& engine) {
    for (int layer : {0, 8, 9}) {
      GameObject& o = engine.CreateGameObject("on " + std::to_string(layer));
      o.SetLayer(layer);
      o.AddComponent<SphereCollider>();
    }
  });
  harness.LoadScene(0);
  // Turns off contacts between layers 0 and 8. A query that went through the collision matrix
  // could lose "on 8" from here on.
  Physics::IgnoreLayerCollision(0, 8);
  EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero(), 1.0f, LayerMask::Of(8))),
            (std::vector<std::string>{"on 8"}));
  EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::zero(), 1.0f, LayerMask::Of(8) | LayerMask::Of(9))),
            (std::vector<std::string>{"on 8", "on 9"}));
  EXPECT_TRUE(Physics::OverlapSphere(Vector3::zero(), 1.0f, LayerMask::Of(3)).empty());
}

// Every change is followed at once by a query, with no step between them. Cached poses or a
// collider list refreshed only while stepping would give the old answer.
TEST(OverlapSphere, SeesObjectsMadeMovedOrSwitchedOffThisFrameWithoutAStep) {
  Harness harness(OneStepPerFrame());
  harness.LoadScene(0);
  GameObject& o = harness.Engine().CreateGameObject("late");
  o.AddComponent<SphereCollider>();
  EXPECT_EQ(Physics::OverlapSphere(Vector3::zero(), 0.1f).size(), 1u);
  o.transform().SetPosition({5.0f, 0.0f, 0.0f});
  EXPECT_TRUE(Physics::OverlapSphere(Vector3::zero(), 0.1f).empty());
  // Finding the sphere at its new place shows that it moved, and did not just vanish from the old
  // one.
  EXPECT_EQ(Physics::OverlapSphere({5.0f, 0.0f, 0.0f}, 0.1f).size(), 1u);
  o.GetComponent<SphereCollider>()->SetEnabled(false);
  EXPECT_TRUE(Physics::OverlapSphere({5.0f, 0.0f, 0.0f}, 0.1f).empty());
  // Enabled again so that the next empty result can only come from the inactive object, not from
  // the collider's own switch.
  o.GetComponent<SphereCollider>()->SetEnabled(true);
  o.SetActive(false);
  EXPECT_TRUE(Physics::OverlapSphere({5.0f, 0.0f, 0.0f}, 0.1f).empty());
}

// One ray from the origin and its expected outcome. When hits is nullptr the test stops after
// checking the miss, so distance is not read for that case.
struct RayCase {
  const char* name;
  Vector3 direction;
  float maxDistance;
  LayerMask mask;
  QueryTriggerInteraction triggers;
  const char* hits;  // nullptr: nothing
  float distance;
};

class Raycasts : public ::testing::TestWithParam<RayCase> {};

// Along +X from the origin: a trigger zone whose face is at 1.5, a wall on layer 0 at 4.5, and a
// post on layer 8 at 7.5; behind the origin, nothing.
TEST_P(Raycasts, ReturnTheNearestHitOnTheLayersAsked) {
  const RayCase& c = GetParam();
  Harness harness(OneStepPerFrame());
  harness.RegisterScene(0, [&](Engine& engine) {
    GameObject& zone = engine.CreateGameObject("zone");
    // The default box is 1 wide, so the face towards the origin is at 2 - 0.5 = 1.5. The wall's at
    // 5 - 0.5 = 4.5 and the post's at 8 - 0.5 = 7.5 follow in the same way.
    zone.transform().SetPosition({2.0f, 0.0f, 0.0f});
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    GameObject& wall = engine.CreateGameObject("wall");
    wall.transform().SetPosition({5.0f, 0.0f, 0.0f});
    wall.AddComponent<BoxCollider>().SetSize({1.0f, 4.0f, 4.0f});
    GameObject& post = engine.CreateGameObject("post");
    post.transform().SetPosition({8.0f, 0.0f, 0.0f});
    post.SetLayer(8);
    post.AddComponent<SphereCollider>();
  });
  harness.LoadScene(0);
  RaycastHit hit;
  // An impossible distance, so a hit that forgets to fill the field in fails the comparison below.
  hit.distance = -1.0f;
  const bool found = Physics::Raycast(Vector3::zero(), c.direction, hit, c.maxDistance, c.mask, c.triggers);
  if (!c.hits) {
    EXPECT_FALSE(found);
    EXPECT_EQ(hit.collider, nullptr) << "a miss leaves no stale hit behind";
    return;
  }
  ASSERT_TRUE(found);
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(hit.collider->gameObject().name(), c.hits);
  EXPECT_NEAR(hit.distance, c.distance, 0.02f);
  // The ray starts at the origin and runs along +X, so the x of the hit point must equal the
  // distance.
  EXPECT_NEAR(hit.point.x, c.distance, 0.02f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f) << "facing back along the ray";
}

constexpr auto kCollide = QueryTriggerInteraction::Collide;
constexpr auto kIgnore = QueryTriggerInteraction::Ignore;

// In "UnnormalisedDirection" the distance must stay 4.5 in world units; counted in lengths of the
// given vector it would be 1.5. "BeyondTheMaxDistance" stops at 4.4, just short of the wall at
// 4.5, and has to ignore triggers or the zone at 1.5 would be hit. "MaskedLayerPassedThrough" does
// accept triggers, yet zone and wall are both skipped because neither is on layer 8.
INSTANTIATE_TEST_SUITE_P(
    , Raycasts,
    ::testing::Values(
        RayCase{"TriggerIncluded", {1.0f, 0.0f, 0.0f}, 20.0f, LayerMask::Everything(), kCollide, "zone", 1.5f},
        RayCase{"TriggerIgnored", {1.0f, 0.0f, 0.0f}, 20.0f, LayerMask::Everything(), kIgnore, "wall", 4.5f},
        RayCase{"UnnormalisedDirection", {3.0f, 0.0f, 0.0f}, 20.0f, LayerMask::Everything(), kIgnore, "wall", 4.5f},
        RayCase{"WithoutALimit", {1.0f, 0.0f, 0.0f}, Physics::kNoLimit, LayerMask::Everything(), kIgnore, "wall",
                4.5f},
        RayCase{"BeyondTheMaxDistance", {1.0f, 0.0f, 0.0f}, 4.4f, LayerMask::Everything(), kIgnore, nullptr, 0.0f},
        RayCase{"MaskedLayerPassedThrough", {1.0f, 0.0f, 0.0f}, 20.0f, LayerMask::Of(8), kCollide, "post", 7.5f},
        RayCase{"NothingThatWay", {-1.0f, 0.0f, 0.0f}, 20.0f, LayerMask::Everything(), kCollide, nullptr, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A zero vector cannot be normalised, so the call must return false and log a message naming
// Raycast. The same origin is then used with a real direction, which proves the box was there to
// be hit: from y = 5 down to its top at 0.5 is 4.5.
TEST(Raycast, WithoutADirectionSaysSoAndFindsNothing) {
  Harness harness(OneStepPerFrame());
  harness.RegisterScene(0, [](Engine& engine) { engine.CreateGameObject("box").AddComponent<BoxCollider>(); });
  harness.LoadScene(0);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0.0f, 5.0f, 0.0f}, Vector3::zero(), hit));
  ASSERT_FALSE(harness.Log().empty());
  EXPECT_NE(harness.Log().back().find("Raycast"), std::string::npos);
  EXPECT_TRUE(Physics::Raycast({0.0f, 5.0f, 0.0f}, Vector3::down(), hit));
  EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

// Both spheres belong to one body, and the ray comes down over the second one added. Reporting the
// body's first collider, or the body alone, would not match the pointer kept in far.
TEST(Raycast, NamesTheColliderOfARigidBodyWithSeveralShapes) {
  Harness harness(OneStepPerFrame());
  SphereCollider* far = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    GameObject& dumbbell = engine.CreateGameObject("dumbbell");
    dumbbell.AddComponent<SphereCollider>().SetCenter({-2.0f, 0.0f, 0.0f});
    far = &dumbbell.AddComponent<SphereCollider>();
    far->SetCenter({2.0f, 0.0f, 0.0f});
    dumbbell.AddComponent<Rigidbody>().SetIsKinematic(true);
  });
  harness.LoadScene(0);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2.0f, 5.0f, 0.0f}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider, far);
  EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
}

// Only the parent's scale changes; the child's own transform is never written after loading. At
// scale 1 the probe's near edge, 1.2 - 0.1 = 1.1, is outside the radius of 0.5, while at scale 3
// the radius is 1.5 and covers it.
TEST(OverlapSphere, FollowsAColliderWhoseParentIsRescaledWithoutAStep) {
  Harness harness(OneStepPerFrame());
  Transform* parent = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    parent = &engine.CreateGameObject("parent").transform();
    GameObject& child = engine.CreateGameObject("child");
    child.transform().SetParent(parent, false);
    child.AddComponent<SphereCollider>();  // radius 0.5 at scale 1
  });
  harness.LoadScene(0);
  const Vector3 probe{1.2f, 0.0f, 0.0f};
  EXPECT_TRUE(Physics::OverlapSphere(probe, 0.1f).empty());
  parent->SetLocalScale({3.0f, 3.0f, 3.0f});
  EXPECT_EQ(Names(Physics::OverlapSphere(probe, 0.1f)), (std::vector<std::string>{"child"}));
  // Shrinking is checked from both sides of the new radius of 0.25: a probe at 0.4 reaches in to
  // 0.3 and misses, one at 0.3 reaches in to 0.2 and touches.
  parent->SetLocalScale({0.5f, 0.5f, 0.5f});
  EXPECT_TRUE(Physics::OverlapSphere({0.4f, 0.0f, 0.0f}, 0.1f).empty()) << "radius 0.25 now";
  EXPECT_TRUE(Physics::CheckSphere({0.3f, 0.0f, 0.0f}, 0.1f));
}

// A hull without points still gets a shape. The two probes bound its size: something is at the
// centre, and nothing reaches 0.1 - 0.001 = 0.099 upwards. The log must name the object so that it
// can be found in a scene.
TEST(MeshCollider, WithoutPointsSaysSoAndCollidesAsASmallSphere) {
  Harness harness(OneStepPerFrame());
  harness.RegisterScene(
      0, [&](Engine& engine) { engine.CreateGameObject("empty hull").AddComponent<MeshCollider>(); });
  harness.LoadScene(0);
  EXPECT_TRUE(Physics::CheckSphere({0.0f, 0.0f, 0.0f}, 0.001f));
  EXPECT_FALSE(Physics::CheckSphere({0.0f, 0.1f, 0.0f}, 0.001f));
  ASSERT_FALSE(harness.Log().empty());
  EXPECT_NE(harness.Log().back().find("\"empty hull\" has no points"), std::string::npos);
}

// The local centre offset is scaled along with the box: 0.5 * 2 = 1, so the world centre is at x =
// 1 + 1 = 2. Extents are half sizes, giving 1 on the stretched axis and 0.5 on y.
TEST(ColliderBounds, FollowThePoseAndScaleOfTheObject) {
  Harness harness(OneStepPerFrame());
  BoxCollider* box = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    GameObject& o = engine.CreateGameObject("box");
    o.transform().SetPosition({1.0f, 2.0f, 3.0f});
    o.transform().SetLocalScale({2.0f, 1.0f, 1.0f});
    box = &o.AddComponent<BoxCollider>();
    box->SetCenter({0.5f, 0.0f, 0.0f});
  });
  harness.LoadScene(0);
  Bounds b = box->bounds();
  EXPECT_NEAR(b.center.x, 2.0f, 1e-4f);
  EXPECT_NEAR(b.extents.x, 1.0f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 0.5f, 1e-4f);

  // A quarter turn about Y swaps the x and z extents and carries the offset from +X to -Z, hence 3
  // - 1 for the centre.
  box->transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  b = box->bounds();
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-3f);
  EXPECT_NEAR(b.extents.z, 1.0f, 1e-3f);
  EXPECT_NEAR(b.center.z, 3.0f - 1.0f, 1e-3f) << "the centre offset turns with the object";

  // An inactive object's bounds collapse to zero extents, though the collider itself can still be
  // asked.
  box->gameObject().SetActive(false);
  b = box->bounds();
  EXPECT_EQ(b.extents, Vector3::zero());
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
