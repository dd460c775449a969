// The character controller: standing, walking, walls, steps, slopes, ceilings, getting out of
// overlaps, and the contacts it makes.

#include <gtest/gtest.h>

#include "physics_test_scene.h"

using namespace platform;
using namespace physics_test;
using platform::testing::Harness;

namespace {

// A static box given by its centre, size and turn about Z (degrees).
GameObject& Block(Engine& engine, const char* name, Vector3 center, Vector3 size, float tiltZ = 0.0f) {
  GameObject& block = engine.CreateGameObject(name);
  block.transform().SetPosition(center);
  block.transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, tiltZ));
  block.AddComponent<BoxCollider>().SetSize(size);
  return block;
}

class CharacterTest : public ::testing::Test {
 protected:
  void Build(const std::function<void(Engine&)>& extra = {}) {
    harness.RegisterScene(0, [&, extra](Engine& engine) {
      Floor(engine);
      character = Character(engine, {0.0f, 0.0f, 0.0f}).GetComponent<CharacterController>();
      if (extra) extra(engine);
    });
    harness.LoadScene(0);
  }
  Vector3 Feet() const { return character->transform().position(); }
  // Walks at `velocity` with gravity's pull, one Move per step, for `steps` steps.
  void Walk(Vector3 velocity, int steps) {
    for (int i = 0; i < steps; ++i) {
      character->Move((velocity + Vector3{0.0f, -2.0f, 0.0f}) * 0.02f);
      harness.Step();
    }
  }

  Harness harness{OneStepPerFrame()};
  CharacterController* character = nullptr;
};

TEST_F(CharacterTest, StandsOnTheFloorWithinItsSkinAndIsGrounded) {
  Build();
  character->transform().SetPosition({0.0f, 0.5f, 0.0f});
  Walk(Vector3::zero(), 30);
  EXPECT_TRUE(character->isGrounded());
  EXPECT_GE(Feet().y, 0.0f);
  EXPECT_LE(Feet().y, character->skinWidth() + 1e-3f);

  character->Move({0.0f, 1.0f, 0.0f});
  EXPECT_FALSE(character->isGrounded());
  EXPECT_NEAR(Feet().y, 1.0f, 0.03f);
}

TEST_F(CharacterTest, WalksOnFlatGroundAtTheSpeedAsked) {
  Build();
  Walk({3.0f, 0.0f, 0.0f}, 50);
  EXPECT_NEAR(Feet().x, 3.0f, 1e-3f);
  EXPECT_TRUE(character->isGrounded());
  EXPECT_NEAR(character->velocity().x, 3.0f, 1e-3f);
  EXPECT_LE(Feet().y, character->skinWidth() + 1e-3f) << "the step-up is given back";
}

TEST_F(CharacterTest, StopsAtAWallAndSlidesAlongIt) {
  Build([](Engine& engine) { Block(engine, "wall", {2.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 10.0f}); });
  Walk({2.0f, 0.0f, 2.0f}, 50);
  EXPECT_NEAR(Feet().x, 1.5f - 0.5f - character->skinWidth(), 0.01f) << "its radius and skin from the wall";
  EXPECT_NEAR(Feet().z, 2.0f, 0.05f) << "the part of the move along the wall is kept";
  character->Move({0.1f, 0.0f, 0.0f});
  EXPECT_TRUE(HasFlag(character->collisionFlags(), CollisionFlags::Sides));
}

struct LedgeCase {
  const char* name;
  float height;
  bool climbs;
};

class Ledges : public CharacterTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(Ledges, AreClimbedUpToTheStepOffset) {
  const LedgeCase& c = GetParam();
  Build([&](Engine& engine) {
    Block(engine, "ledge", {3.0f, c.height * 0.5f, 0.0f}, {2.0f, c.height, 4.0f});
  });
  Walk({2.0f, 0.0f, 0.0f}, 100);
  if (c.climbs) {
    EXPECT_GT(Feet().x, 3.0f);
    EXPECT_NEAR(Feet().y, c.height, 0.03f);
    EXPECT_TRUE(character->isGrounded());
  } else {
    EXPECT_LT(Feet().x, 2.0f - 0.5f);
    EXPECT_LT(Feet().y, 0.03f);
  }
}

INSTANTIATE_TEST_SUITE_P(, Ledges,
                         ::testing::Values(LedgeCase{"Curb", 0.2f, true}, LedgeCase{"Knee", 0.6f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
  const char* name;
  float degrees;
  bool climbs;
};

class Slopes : public CharacterTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(Slopes, AreWalkableUpToTheSlopeLimit) {
  const SlopeCase& c = GetParam();
  // A long plank leaning from the floor at x = 1 upwards towards +X.
  Build([&](Engine& engine) {
    const float a = c.degrees * Mathf::Deg2Rad;
    const float length = 8.0f;
    Block(engine, "ramp", {1.0f + std::cos(a) * length * 0.5f, std::sin(a) * length * 0.5f - 0.05f, 0.0f},
          {length, 0.1f, 4.0f}, c.degrees);
  });
  Walk({2.0f, 0.0f, 0.0f}, 100);
  if (c.climbs) {
    EXPECT_GT(Feet().y, 1.0f);
    EXPECT_TRUE(character->isGrounded());
  } else {
    EXPECT_LT(Feet().y, 0.5f);
    EXPECT_LT(Feet().x, 1.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(, Slopes,
                         ::testing::Values(SlopeCase{"Gentle", 30.0f, true},
                                           SlopeCase{"Steep", 65.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, AJumpStopsUnderACeiling) {
  Build([](Engine& engine) { Block(engine, "ceiling", {0.0f, 3.0f, 0.0f}, {4.0f, 0.2f, 4.0f}); });
  const CollisionFlags flags = character->Move({0.0f, 2.0f, 0.0f});
  EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
  EXPECT_NEAR(Feet().y + 2.0f, 2.9f - character->skinWidth(), 0.01f);
}

TEST_F(CharacterTest, GetsOutOfABoxItWasPlacedInside) {
  Build([](Engine& engine) { Block(engine, "crate", {0.8f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f}); });
  character->Move(Vector3::zero());
  EXPECT_LE(Feet().x, 0.3f - 0.5f + 1e-3f) << "pushed out of the crate's side";
  EXPECT_TRUE(Physics::OverlapSphere({Feet().x, 1.0f, 0.0f}, 0.49f, LayerMask::Everything()).size() == 1);
}

TEST_F(CharacterTest, TouchesAreToldAsCollisionsAndTriggers) {
  ContactLog* characterLog = nullptr;
  ContactLog* zoneLog = nullptr;
  Build([&](Engine& engine) {
    GameObject& zone = Block(engine, "zone", {3.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 2.0f});
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);
    zoneLog = &zone.AddComponent<ContactLog>();
    Block(engine, "wall", {6.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 4.0f});
  });
  characterLog = &character->gameObject().AddComponent<ContactLog>();
  Walk({2.0f, 0.0f, 0.0f}, 150);
  EXPECT_EQ(characterLog->Count("Enter:floor"), 1) << "walking keeps the floor contact unbroken";
  EXPECT_EQ(characterLog->Count("Exit:floor"), 0);
  EXPECT_EQ(characterLog->Count("TriggerEnter:zone"), 1);
  EXPECT_EQ(characterLog->Count("TriggerExit:zone"), 1);
  EXPECT_EQ(zoneLog->Count("TriggerEnter:character"), 1);
  EXPECT_EQ(characterLog->Count("Enter:wall"), 1);
  EXPECT_GT(characterLog->Count("Stay:wall"), 10) << "pressing on against the wall";
}

TEST_F(CharacterTest, IsASolidObstacleForRigidBodies) {
  GameObject* ball = nullptr;
  Build([&](Engine& engine) {
    ball = &Ball(engine, {3.0f, 0.5f, 0.0f}, 0.25f);
    ball->GetComponent<Rigidbody>()->SetVelocity({-4.0f, 0.0f, 0.0f});
  });
  Walk(Vector3::zero(), 60);
  EXPECT_GE(ball->transform().position().x, 0.5f + 0.25f - 0.05f) << "stopped by the capsule";
  EXPECT_NEAR(Feet().x, 0.0f, 1e-4f) << "the character is moved by its own Move only";
}

}  // namespace
