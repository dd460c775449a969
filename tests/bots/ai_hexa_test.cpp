// The crown-chase bots' floor brain: the heading it starts with, the way back to the middle at
// (25, -5) for an airborne bot that has seen no tile, the walk away from the middle once its
// suicide timer is below zero, and the nearest tile ahead as its goal.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bots/ai_hexa.h"
#include "brain_floor.h"
#include "characters/hexa_player_controller.h"
#include "platform/core/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;

namespace {

struct BrainSetup {
  Vector3 at;
  bool boundConscious = true;
  float stoppingDistance = 5;
  float suicideTimer = 1;
  std::vector<Vector3> tiles{};  // (x, z) of tiles at the bot's feet; y unused
  std::uint64_t seed = 1;
};

// One bot hanging in the air at `at` (its body is not handed its capsule, so it is never grounded
// and never moves), its brain stepping every 0.1 s.
struct HexaBrainField {
  Harness harness;
  HexaPlayerController* body = nullptr;
  AIHexa* brain = nullptr;
  std::vector<GameObject*> tiles;

  explicit HexaBrainField(const BrainSetup& s) : harness(HarnessOptions{.seed = s.seed}) {
    harness.RegisterScene(0, [&](Engine& engine) {
      for (const Vector3& t : s.tiles) tiles.push_back(&brain_floor::AddTile(engine, t.x, t.z));
      GameObject& bot = engine.CreateGameObject("bot");
      bot.SetTag("Bot");
      bot.transform().SetPosition(s.at);
      GameObject& feet = engine.CreateGameObject("feet");
      feet.transform().SetParent(&bot.transform(), false);
      feet.transform().SetLocalPosition({0, -1, 0});
      body = &bot.AddComponent<HexaPlayerController>();
      brain = &bot.AddComponent<AIHexa>();
      brain->controller = body;
      brain->ground = feet.transform();
      brain->hexMask = brain_floor::kTiles;
      brain->searchRadius = 6;
      brain->searchAngle = 360;
      brain->searchDelay = 0.1f;
      brain->isBoundConscious = s.boundConscious;
      brain->stoppingDistance = s.stoppingDistance;
      brain->suicideTimer = s.suicideTimer;
    });
    harness.LoadScene(0);
  }
  Vector2 Axes() const { return {body->Horizontal, body->Vertical}; }
};

bool IsAStartHeading(Vector2 axes) {
  const float s = 1 / std::sqrt(2.0f);
  for (Vector2 d : {Vector2{0, 1}, Vector2{0, -1}, Vector2{1, 0}, Vector2{-1, 0}, Vector2{s, s}, Vector2{-s, s},
                    Vector2{s, -s}, Vector2{-s, -s}}) {
    if (std::abs(axes.x - d.x) < 1e-5f && std::abs(axes.y - d.y) < 1e-5f) return true;
  }
  return false;
}

TEST(HexaBrain, SteersByTheMiddleAt25AndMinus5WhenNoTileIsInSight) {
  struct Case {
    const char* name;
    BrainSetup setup;
    bool startHeading;  // otherwise `axes`
    Vector2 axes{};
  };
  const Case cases[] = {
      {"airborne, far from the middle: back to it", {.at = {25, 30, 5}}, false, {0, -1}},
      {"airborne, far, the other side", {.at = {22, -8, -9}}, false, {0.6f, 0.8f}},
      {"airborne, within the stopping distance", {.at = {27, 0, -5}}, true},
      {"not minding the bounds", {.at = {25, 30, 5}, .boundConscious = false}, true},
      {"the suicide timer below zero: away from the middle",
       {.at = {28, 3, -1}, .suicideTimer = -1},
       false,
       {0.6f, 0.8f}},
      {"below zero and not minding the bounds",
       {.at = {25, 0, -15}, .boundConscious = false, .suicideTimer = -0.01f},
       false,
       {0, -1}},
      {"at zero: no suicide", {.at = {27, 0, -5}, .suicideTimer = 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::uint64_t seed : {1, 2, 3}) {
      BrainSetup setup = c.setup;
      setup.seed = seed;
      HexaBrainField field(setup);
      field.harness.StepSeconds(0.35);
      const Vector2 axes = field.Axes();
      if (c.startHeading) {
        EXPECT_TRUE(IsAStartHeading(axes)) << axes.x << ", " << axes.y;
      } else {
        EXPECT_NEAR(axes.x, c.axes.x, 1e-4f);
        EXPECT_NEAR(axes.y, c.axes.y, 1e-4f);
      }
    }
  }
}

TEST(HexaBrain, HeadsForAPointOnTheNearestTileAndKeepsItsLastGoalOnceNoTileIsInSight) {
  // Far from the middle and airborne: without its tile the bot would turn back to the middle.
  HexaBrainField field({.at = {0, brain_floor::kFloorTop + 1, 0}, .tiles = {{4, 0, 0}, {0, 0, -2.5f}}});
  field.harness.StepSeconds(0.35);
  ASSERT_TRUE(field.brain->closestTile);
  const Vector2 axes = field.Axes();
  EXPECT_LT(axes.y, -0.5f) << "toward the nearer tile at z = -2.5";
  EXPECT_LT(std::abs(axes.x), 0.5f);

  for (GameObject* tile : field.tiles) tile->SetActive(false);
  field.harness.StepSeconds(0.35);
  EXPECT_TRUE(field.brain->safeTiles.empty());
  EXPECT_LT(field.Axes().y, -0.5f) << "the tile once seen is kept, and so is the way to it";
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
