// The transform hierarchy: world and local values, reparenting, look-at and change tracking.

#include <gtest/gtest.h>

#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// Vectors are compared component by component within a tolerance, because composed rotations and
// scales leave small rounding errors. Rig supplies a parent that is moved, turned and scaled, with
// a child one unit ahead of it, and tests change one of the two and read the other's values. No
// frame is stepped between a change and a check, so transform and active state must be current as
// soon as a setter returns.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The child's local (0, 0, 1) is doubled to (0, 0, 2), turned by the yaw of 90 to (2, 0, 0) and
// moved by the parent's (10, 0, 0), giving the world position (12, 0, 0) that the tests start
// from.
struct Rig {
  Harness harness;
  Transform* parent = nullptr;
  Transform* child = nullptr;
  Rig() {
    harness.RegisterScene(0, [this](Engine& engine) {
      parent = &engine.CreateGameObject("parent").transform();
      child = &engine.CreateGameObject("child").transform();
    });
    harness.LoadScene(0);
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    // Passing false keeps the child's local values, so it takes on the parent's turn and scale
    // instead of compensating for them.
    child->SetParent(parent, false);
    child->SetLocalPosition({0, 0, 1});
  }
};

TEST(TransformHierarchy, WorldValuesComposeParentPoseAndScale) {
  Rig rig;
  ExpectNear(rig.child->position(), {12, 0, 0});  // local +Z, turned right by the parent, doubled
  ExpectNear(rig.child->forward(), {1, 0, 0});
  ExpectNear(rig.child->lossyScale(), {2, 2, 2});
  ExpectNear(rig.parent->InverseTransformPoint(rig.child->position()), {0, 0, 1});
  // The child also faces +X at a scale of 2, so its own forward unit adds 2 to the 12.
  ExpectNear(rig.child->TransformPoint({0, 0, 1}), {14, 0, 0});

  rig.parent->SetPosition({0, 5, 0});
  ExpectNear(rig.child->position(), {2, 5, 0});  // moving the parent moves the child
}

TEST(TransformHierarchy, SettingWorldValuesOnAChildKeepsThemThere) {
  Rig rig;
  rig.child->SetPosition({10, 3, 0});
  ExpectNear(rig.child->position(), {10, 3, 0});
  // The world offset from the parent is (0, 3, 0). A yaw leaves Y alone, and the parent's scale of
  // 2 halves it to 1.5.
  ExpectNear(rig.child->localPosition(), {0, 1.5f, 0});
  rig.child->SetRotation(Quaternion::identity());
  ExpectNear(rig.child->forward(), {0, 0, 1});
  // The local turn has to cancel the parent's yaw of 90; that is -90, reported as 270.
  ExpectNear(rig.child->localEulerAngles(), {0, 270, 0});
}

TEST(TransformHierarchy, ReparentingKeepsTheWorldPoseOnlyWhenAsked) {
  Rig rig;
  const Vector3 world = rig.child->position();
  rig.child->SetParent(nullptr, true);
  ExpectNear(rig.child->position(), world);
  // Detaching with the pose kept moves the parent's doubling into the child's own scale.
  ExpectNear(rig.child->lossyScale(), {2, 2, 2});
  ExpectNear(rig.child->forward(), {1, 0, 0});
  rig.child->SetParent(rig.parent, true);
  ExpectNear(rig.child->position(), world);
  ExpectNear(rig.child->localPosition(), {0, 0, 1});
  rig.child->SetParent(nullptr, false);
  // Without keeping the pose, the local (0, 0, 1) stays as it is and, with no parent, becomes the
  // world position.
  ExpectNear(rig.child->position(), {0, 0, 1});
  EXPECT_EQ(rig.parent->childCount(), 0);
}

TEST(TransformHierarchy, LookAtPointsForwardAtTheTarget) {
  Rig rig;
  // As a root the child has no parent turn or scale mixed into the directions below.
  rig.child->SetParent(nullptr, false);
  rig.child->SetPosition({1, 1, 1});
  // The target lies at (0, 0, -5) from the child, so forward becomes -Z; the second target, at (5,
  // 0, 0), gives +X.
  rig.child->LookAt(Vector3{1, 1, -4});
  ExpectNear(rig.child->forward(), {0, 0, -1});
  ExpectNear(rig.child->up(), {0, 1, 0});
  rig.child->LookAt(Vector3{6, 1, 1});
  ExpectNear(rig.child->forward(), {1, 0, 0});
}

TEST(TransformHierarchy, VersionRisesWhenAnAncestorMoves) {
  Rig rig;
  const auto before = rig.child->version();
  rig.parent->SetLocalScale({1, 0.5f, 1});
  // Checked before any world value of the child is read, so the rise cannot depend on such a read.
  EXPECT_GT(rig.child->version(), before);
  ExpectNear(rig.child->lossyScale(), {1, 0.5f, 1});
  // Taken after the parent's own change, so just the child's move lies between the two readings.
  const auto parentVersion = rig.parent->version();
  rig.child->SetLocalPosition({0, 0, 2});
  EXPECT_EQ(rig.parent->version(), parentVersion) << "a child's move does not touch its parent";
}

TEST(TransformHierarchy, ChildOfAnInactiveParentIsInactiveUntilMovedOut) {
  Rig rig;
  rig.parent->gameObject().SetActive(false);
  EXPECT_FALSE(rig.child->gameObject().activeInHierarchy());
  // activeSelf is the object's own switch and is untouched by the parent; activeInHierarchy also
  // needs the ancestors to be active, which is why moving the child out is enough to turn it on.
  EXPECT_TRUE(rig.child->gameObject().activeSelf());
  rig.child->SetParent(nullptr);
  EXPECT_TRUE(rig.child->gameObject().activeInHierarchy());
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
