// What the hexagon-floor brains share: a random point in a box, the direction of a yaw and the
// cone test of their tile searches.

#include <gtest/gtest.h>

#include "bots/tile_search.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

TEST(TileSearch, RandomPointsFillTheBoxAndStayInIt) {
  Harness harness;
  const Bounds box = Bounds::FromMinMax({-3, 2, 10}, {1, 3.5f, 10});
  Vector3 low = box.max();
  Vector3 high = box.min();
  for (int i = 0; i < 2000; ++i) {
    const Vector3 p = tile_search::RandomPointInBounds(box);
    low = Vector3::Min(low, p);
    high = Vector3::Max(high, p);
  }
  // Each axis spans the box (a flat axis gives its one value), and no draw leaves it.
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_GE(low[axis], box.min()[axis]) << "axis " << axis;
    EXPECT_LE(high[axis], box.max()[axis]) << "axis " << axis;
    EXPECT_NEAR(low[axis], box.min()[axis], 0.02f) << "axis " << axis;
    EXPECT_NEAR(high[axis], box.max()[axis], 0.02f) << "axis " << axis;
  }
}

TEST(TileSearch, DirectionOfAnAngleAddsTheOwnYawUnlessGlobal) {
  struct Case {
    const char* name;
    float angle;
    bool global;
    float yaw;
    Vector3 expected;
  };
  const float s = std::sqrt(0.5f);
  const Case cases[] = {
      {"ahead", 0, true, 0, {0, 0, 1}},
      {"right", 90, true, 0, {1, 0, 0}},
      {"global ignores the yaw", 90, true, 45, {1, 0, 0}},
      {"local adds the yaw", 90, false, 45, {s, 0, -s}},
      {"local, behind", -90, false, -90, {0, 0, -1}},
      {"left, global", -45, true, 0, {-s, 0, s}},
  };
  for (const Case& c : cases) {
    const Vector3 d = tile_search::DirFromAngle(c.angle, c.global, c.yaw);
    EXPECT_NEAR(Vector3::Distance(d, c.expected), 0, 1e-5f) << c.name << ": " << d;
  }
}

TEST(TileSearch, TheConeTakesAnglesStrictlyBelowHalfItsOpening) {
  Harness harness;
  harness.RegisterScene(0, [](Engine& engine) {
    engine.CreateGameObject("bot").transform().SetPosition({1, 1, 1});
    GameObject& turned = engine.CreateGameObject("turned");
    turned.transform().SetPosition({1, 1, 1});
    turned.transform().SetRotation(Quaternion::Euler({0, 90, 0}));
  });
  harness.LoadScene(0);
  struct Case {
    const char* name;
    const char* from;
    Vector3 target;
    float cone;
    bool inside;
  };
  // The angle is measured in three dimensions, from the facing of the searching object.
  const Case cases[] = {
      {"ahead", "bot", {1, 1, 5}, 10, true},
      {"ahead, no cone", "bot", {1, 1, 5}, 0, false},
      {"straight up, a half turn of cone", "bot", {1, 4, 1}, 180, false},
      {"straight up, a bit wider", "bot", {1, 4, 1}, 180.1f, true},
      {"to the right, a half turn of cone", "bot", {6, 1, 1}, 180, false},
      {"to the right, a bit wider", "bot", {6, 1, 1}, 180.1f, true},
      {"behind, the widest cone", "bot", {1, 1, -3}, 360, false},
      {"nearly behind, the widest cone", "bot", {1.1f, 1, -3}, 360, true},
      {"30 degrees up, a narrower cone", "bot", {1, 2, 1 + std::sqrt(3.0f)}, 59.8f, false},
      {"30 degrees up, a wider cone", "bot", {1, 2, 1 + std::sqrt(3.0f)}, 60.2f, true},
      {"ahead of a bot turned right", "turned", {5, 1, 1}, 10, true},
      {"the world's ahead, for a bot turned right", "turned", {1, 1, 5}, 170, false},
  };
  for (const Case& c : cases) {
    const Transform& from = harness.Engine().Find(c.from)->transform();
    EXPECT_EQ(tile_search::InCone(from, c.target, c.cone), c.inside) << c.name;
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
