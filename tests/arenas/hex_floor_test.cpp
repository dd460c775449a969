// The floor as the scene builds it: its layout, what each tile carries, and rigid bodies on it
// with the real physics: one on a touched tile goes down into the water, one on the tile beside
// it is neither pushed nor lifted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "arenas/hex.h"
#include "core/events_manager.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/testing/harness.h"
#include "scenes/hex_floor.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

TEST(HexFloorLayout, TwoHundredSeventyOneTilesEdgeToEdgeWithSmallGapsAndNoHoles) {
  Harness harness;
  scenes::HexFloor floor;
  harness.RegisterScene(0, [&](Engine& engine) { floor = scenes::BuildHexFloor(engine, {.top = 8.0f}); });
  harness.LoadScene(0);
  harness.Step();
  ASSERT_EQ(floor.tiles.size(), 271u);
  ASSERT_EQ(floor.renderers.size(), 271u);

  std::vector<Vector3> centres;
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (std::size_t i = 0; i < floor.tiles.size(); ++i) {
    const Hex& hex = *floor.tiles[i];
    const GameObject& body = hex.gameObject();
    EXPECT_TRUE(body.CompareTag("Hex"));
    EXPECT_EQ(body.layer(), scenes::kHexLayer);
    EXPECT_NE(body.GetComponent<MeshCollider>(), nullptr);
    EXPECT_EQ(&floor.renderers[i]->gameObject(), &body);
    EXPECT_GE(floor.renderers[i]->sharedMaterials().size(), 2u);
    // The root stands at y = 0 and the top is at the floor's height.
    ASSERT_NE(hex.transform().parent(), nullptr);
    EXPECT_EQ(hex.transform().parent()->position().y, 0.0f);
    EXPECT_NEAR(hex.transform().position().y, 8.0f, 1e-5f);
    const Vector3 c = hex.transform().position();
    centres.push_back(c);
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minZ = std::min(minZ, c.z);
    maxZ = std::max(maxZ, c.z);
  }
  // Corner to corner along X, flat side to flat side along Z: 30 to 36 across.
  const float r = scenes::kHexTileRadius;
  EXPECT_GE(maxX - minX + 2 * r, 30.0f);
  EXPECT_LE(maxZ - minZ + std::sqrt(3.0f) * r, 36.0f);

  // Neighbours sit one cell apart; the gap between their flat sides is small but there.
  const float pitch = std::sqrt(3.0f) * scenes::kHexCellRadius;
  const float gap = pitch - std::sqrt(3.0f) * r;
  EXPECT_GT(gap, 0.03f);
  EXPECT_LT(gap, 0.15f);
  int innerWithSix = 0;
  for (std::size_t i = 0; i < centres.size(); ++i) {
    int neighbours = 0;
    for (std::size_t j = 0; j < centres.size(); ++j) {
      if (i == j) continue;
      const float d = Vector3::Distance(centres[i], centres[j]);
      ASSERT_GT(d, pitch - 1e-3f) << "tiles " << i << " and " << j << " overlap";
      neighbours += d < pitch + 1e-3f ? 1 : 0;
    }
    // The middle and the first eight rings are fully surrounded: 217 tiles.
    if (i < 217) {
      EXPECT_EQ(neighbours, 6) << "tile " << i;
      innerWithSix += neighbours == 6 ? 1 : 0;
    }
  }
  EXPECT_EQ(innerWithSix, 217);
  GameObject* centre = harness.Engine().FindWithTag("Center");
  ASSERT_NE(centre, nullptr);
  EXPECT_NEAR(Vector3::Distance(centre->transform().position(), {0, 8, 0}), 0.0f, 1e-5f);
}

// What is drawn is what is stood on: the pillar's mesh and its collider fill the same box, the
// top at the floor's height and the foot at the root under the water.
TEST(HexFloorLayout, EachPillarIsDrawnWhereItsColliderIs) {
  for (float top : scenes::kHexFloorTops) {
    Harness harness;
    scenes::HexFloor floor;
    harness.RegisterScene(
        0, [&](Engine& engine) { floor = scenes::BuildHexFloor(engine, {.top = top, .rings = 1}); });
    harness.LoadScene(0);
    harness.Step();
    for (std::size_t i = 0; i < floor.tiles.size(); ++i) {
      const Bounds drawn = floor.renderers[i]->bounds();
      const Bounds solid = floor.tiles[i]->GetComponent<MeshCollider>()->bounds();
      EXPECT_NEAR(drawn.max().y, top, 1e-4f);
      EXPECT_NEAR(drawn.min().y, 0.0f, 1e-4f);
      // The collider's box carries the physics' small margin round the hull.
      EXPECT_NEAR(Vector3::Distance(drawn.min(), solid.min()), 0.0f, 0.1f) << top << " tile " << i;
      EXPECT_NEAR(Vector3::Distance(drawn.max(), solid.max()), 0.0f, 0.1f) << top << " tile " << i;
    }
  }
}

// ---- Rigid bodies on a small floor (the middle tile and one ring) at each height.

GameObject& Body(Engine& engine, const char* tag, Vector3 feet) {
  GameObject& body = engine.CreateGameObject(tag);
  body.SetTag(tag);
  body.transform().SetPosition(feet + Vector3{0, 0.5f, 0});
  auto& capsule = body.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.35f);
  capsule.SetHeight(1.0f);
  auto& rb = body.AddComponent<Rigidbody>();
  rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
  return body;
}

struct HeightCase {
  const char* name;
  float top;
};
void PrintTo(const HeightCase& c, std::ostream* out) {
  *out << c.name;
}

class HexFloorPhysics : public ::testing::TestWithParam<HeightCase> {};

TEST_P(HexFloorPhysics, BodyOnATouchedTileFallsInAndTheOneBesideItStaysPut) {
  const float top = GetParam().top;
  Harness harness;
  scenes::HexFloor floor;
  Ref<GameObject> player;
  Ref<GameObject> neighbour;
  Ref<EventsManager> events;
  harness.RegisterScene(0, [&](Engine& engine) {
    events = engine.CreateGameObject("EventsManager").AddComponent<EventsManager>();
    floor = scenes::BuildHexFloor(engine, {.top = top, .rings = 1});
    player = Body(engine, "Player", {0, top + 0.3f, 0});
    // Tile 1, the first of the ring, stands right beside the middle one; this body is no player
    // or bot, so its own tile stays.
    const Vector3 beside = floor.tiles[1]->transform().position();
    neighbour = Body(engine, "Untagged", {beside.x, top + 0.3f, beside.z});
  });
  harness.LoadScene(0);
  // Both land and settle before the round starts; standing there before it does nothing.
  harness.StepSeconds(2.0);
  ASSERT_FALSE(floor.tiles[0]->isDisappearing);
  ASSERT_NEAR(player->transform().position().y - 0.5f, top, 0.03f);
  const Vector3 rest = neighbour->transform().position();
  ASSERT_NEAR(rest.y - 0.5f, top, 0.03f);

  events->StartGame();
  const Transform& middle = *floor.tiles[0]->transform().parent();
  float drift = 0;
  bool wentDown = false;
  bool fellIn = false;
  for (int frame = 0; frame < 60 * 9; ++frame) {
    harness.Step();
    drift = std::max(drift, Vector3::Distance(neighbour->transform().position(), rest));
    if (middle.localScale() == floor.tiles[0]->targetScale) {
      wentDown = true;
      // Below the line a character is out, and the round takes it away.
      if (player->activeSelf() && player->transform().position().y < 2.0f) {
        fellIn = true;
        player->SetActive(false);
      }
    }
  }
  EXPECT_TRUE(wentDown);
  EXPECT_TRUE(fellIn) << "the player is still at " << player->transform().position().y;
  // The middle tile went down and came back up beside it.
  EXPECT_FALSE(floor.tiles[0]->isDisappearing);
  EXPECT_EQ(middle.localScale(), floor.tiles[0]->baseScale);
  EXPECT_FALSE(floor.tiles[1]->isDisappearing);
  EXPECT_LT(drift, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(, HexFloorPhysics,
                         ::testing::Values(HeightCase{"Top6", 6.0f}, HeightCase{"Top8", 8.0f},
                                           HeightCase{"Top10", 10.0f}),
                         [](const ::testing::TestParamInfo<HeightCase>& info) {
                           return std::string(info.param.name);
                         });

// A small fast body (a projectile, a character deep in a fall) is swept against what lies ahead of
// it; a sinking tile's collider is made anew at each new height. Thrown down at sinking tiles from
// many heights, the bodies land on them or go past, and the world steps on.
TEST(HexFloorSweeps, FastBodiesMeetingSinkingTilesAreSteppedSafely) {
  Harness harness;
  scenes::HexFloor floor;
  std::vector<Ref<Rigidbody>> balls;
  harness.RegisterScene(0, [&](Engine& engine) {
    engine.CreateGameObject("EventsManager").AddComponent<EventsManager>();
    floor = scenes::BuildHexFloor(engine, {.top = 6.0f, .rings = 1, .speed = 3.0f});
    for (int i = 0; i < 24; ++i) {
      const Vector3 at = floor.tiles[static_cast<std::size_t>(i % 7)]->transform().position();
      GameObject& ball = engine.CreateGameObject("ball");
      ball.transform().SetPosition(
          at + Vector3{0.1f * static_cast<float>(i % 3), 7.0f + 0.37f * static_cast<float>(i), 0});
      ball.AddComponent<SphereCollider>().SetRadius(0.1f);
      balls.emplace_back(&ball.AddComponent<Rigidbody>());
    }
  });
  harness.LoadScene(0);
  harness.Step();
  GameObject& player = harness.Engine().CreateGameObject("Player");
  player.SetTag("Player");
  EventsManager::instance->StartGame();
  Collision touch;
  touch.gameObject = &player;
  for (const Ref<Hex>& tile : floor.tiles) tile->OnCollisionStay(touch);
  harness.StepSeconds(1.0);
  for (const Ref<Rigidbody>& ball : balls) ball->SetVelocity({0, -25.0f, 0});
  int below = 0;
  for (int frame = 0; frame < 120; ++frame) harness.Step();
  for (const Ref<Rigidbody>& ball : balls) below += ball->transform().position().y < 2.0f ? 1 : 0;
  EXPECT_EQ(below, 24);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
