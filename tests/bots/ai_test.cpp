// The tile-seeking brain on a small sinking floor: which way it turns for the nearest live tile,
// its start delay, and the tile it remembers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots/ai.h"
#include "brain_floor.h"
#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using namespace brain_floor;

namespace {

struct TileAt {
  float x, z;
  bool vanishing = false;
  bool withHex = true;
};

struct Setup {
  float rightSearchAngle = 30;
  float leftSearchAngle = 30;
  float startTimer = 0;
  float yaw = 0;
  bool enabled = true;
  std::vector<TileAt> tiles{};
};

// Axes the brain never writes, or has not written so far.
constexpr float kHeldHorizontal = 0.25f;
constexpr float kHeldVertical = 0.75f;

// One bot at (0, 0) among the tiles; its body's axes start at the held values. The bot stands at
// the height of the tiles' colliders, so that a tile straight ahead is level with it.
struct SeekingFloor {
  Harness harness;
  GameObject* bot = nullptr;
  Controls* body = nullptr;
  AI* brain = nullptr;
  std::vector<GameObject*> tiles;

  explicit SeekingFloor(const Setup& s) {
    harness.RegisterScene(0, [&](Engine& engine) {
      AddHub(engine);
      for (const TileAt& t : s.tiles) tiles.push_back(&AddTile(engine, t.x, t.z, 1, t.withHex));
      bot = &AddBot(engine, 0, 0, s.yaw);
      bot->transform().SetPosition(tiles.empty() ? Vector3{}
                                                 : Vector3{0, tiles[0]->transform().position().y, 0});
      body = bot->GetComponent<Controls>();
      body->Horizontal = kHeldHorizontal;
      body->Vertical = kHeldVertical;
      brain = &bot->AddComponent<AI>();
      brain->origin = Feet(*bot);
      brain->hexMask = kTiles;
      brain->searchRadius = 6;
      brain->rightSearchAngle = s.rightSearchAngle;
      brain->leftSearchAngle = s.leftSearchAngle;
      brain->startTimer = s.startTimer;
      brain->SetEnabled(s.enabled);
    });
    harness.LoadScene(0);
    for (std::size_t i = 0; i < s.tiles.size(); ++i) {
      if (Hex* hex = tiles[i]->GetComponent<Hex>()) hex->isDisappearing = s.tiles[i].vanishing;
    }
  }
};

TEST(SeekingBrain, TurnsByTheConesFortyFiveDegreesEitherSideOfAhead) {
  struct Case {
    const char* name;
    float yaw;
    TileAt tile;
    float right, left;
    float horizontal;
  };
  const Case cases[] = {
      {"ahead, a right cone over 90", 0, {0, 3}, 91, 0, 1},
      {"ahead, only the left cone over 90", 0, {0, 3}, 90, 91, -1},
      {"ahead, both cones 90", 0, {0, 3}, 90, 90, 0},
      {"ahead, both cones wide: the right one first", 0, {0, 3}, 180, 180, 1},
      {"45 degrees right, narrow cones", 0, {3, 3}, 2, 2, 1},
      {"45 degrees left, narrow cones", 0, {-3, 3}, 2, 2, -1},
      {"45 degrees left: a half turn of right cone stops short", 0, {-3, 3}, 180, 2, -1},
      {"behind, wide cones", 0, {0, -3}, 180, 180, 0},
      {"ahead of a bot turned right", 90, {3, 0}, 91, 0, 1},
      {"the world's ahead is left of a bot turned right", 90, {0, 3}, 100, 100, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeekingFloor floor(
        {.rightSearchAngle = c.right, .leftSearchAngle = c.left, .yaw = c.yaw, .tiles = {c.tile}});
    floor.harness.Step(3);
    EXPECT_EQ(floor.brain->closestHex.get(), &floor.tiles[0]->transform());
    EXPECT_EQ(floor.body->Horizontal, c.horizontal);
    EXPECT_EQ(floor.body->Vertical, kHeldVertical) << "only Horizontal is the brain's";
  }
}

TEST(SeekingBrain, WritesNothingBeforeItsStartDelayRunsOutNorWhileSwitchedOff) {
  struct Case {
    const char* name;
    bool enabled;
    float startTimer;
    float horizontalAfterASecond;
  };
  const Case cases[] = {
      {"half a second's delay", true, 0.5f, 1},
      {"switched off", false, 0, kHeldHorizontal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeekingFloor floor({.startTimer = c.startTimer, .enabled = c.enabled, .tiles = {{3, 3}}});
    floor.harness.StepSeconds(0.4);
    EXPECT_EQ(floor.body->Horizontal, kHeldHorizontal);
    EXPECT_FALSE(floor.brain->closestHex);
    floor.harness.StepSeconds(0.6);
    EXPECT_EQ(floor.body->Horizontal, c.horizontalAfterASecond);
    EXPECT_EQ(floor.body->Vertical, kHeldVertical);
  }
}

TEST(SeekingBrain, SeeksTheNearestLiveTileAndTheLaterOfEqualOnes) {
  struct Case {
    const char* name;
    std::vector<TileAt> tiles{};  // left ones at (-x, x), right ones at (x, x)
    int chosen;                   // -1: none, and nothing written
    float horizontal;
  };
  const Case cases[] = {
      {"the nearer of two", {{3, 3}, {-2, 2}}, 1, -1},
      {"a nearer vanishing tile", {{-2, 2, true}, {3, 3}}, 1, 1},
      {"a nearer collider without a tile", {{-2, 2, false, false}, {3, 3}}, 1, 1},
      {"equal distances: the later", {{-3, 3}, {3, 3}}, 1, 1},
      {"equal distances, the other way round", {{3, 3}, {-3, 3}}, 1, -1},
      {"only a vanishing tile", {{3, 3, true}}, -1, kHeldHorizontal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeekingFloor floor({.tiles = c.tiles});
    floor.harness.Step(3);
    if (c.chosen < 0) {
      EXPECT_FALSE(floor.brain->closestHex);
    } else {
      EXPECT_EQ(floor.brain->closestHex.get(), &floor.tiles[std::size_t(c.chosen)]->transform());
    }
    EXPECT_EQ(floor.body->Horizontal, c.horizontal);
  }
}

TEST(SeekingBrain, KeepsSteeringToTheRememberedTileWhileItExists) {
  SeekingFloor floor({.tiles = {{3, 3}, {-2, 2, true}}});
  floor.harness.Step(3);
  ASSERT_EQ(floor.body->Horizontal, 1);

  // The tile starts to vanish: nothing live is left in reach, and the brain keeps to it.
  floor.tiles[0]->GetComponent<Hex>()->isDisappearing = true;
  floor.body->Horizontal = 0;
  floor.harness.Step(3);
  EXPECT_EQ(floor.brain->closestHex.get(), &floor.tiles[0]->transform());
  EXPECT_EQ(floor.body->Horizontal, 1);

  // Once its object is gone there is nothing to steer by: the axis is left alone.
  Destroy(floor.tiles[0]->transform().parent()->gameObject());
  floor.harness.Step();
  floor.body->Horizontal = kHeldHorizontal;
  floor.harness.Step(3);
  EXPECT_FALSE(floor.brain->closestHex);
  EXPECT_EQ(floor.body->Horizontal, kHeldHorizontal);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
