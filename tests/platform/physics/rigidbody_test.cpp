// Rigid bodies: gravity, resting contact, forces and impulses, the kinematic flag, constraints,
// teleports, and bodies resting on something that moves or goes.

#include <gtest/gtest.h>

#include <functional>

#include "physics_test_scene.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics_world.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using namespace physics_test;
using platform::testing::Harness;

namespace {

// Drives rigid bodies through fixed steps of 0.02 s and compares their position, velocity and
// sleep state with values worked out by hand. Scenes are built in a callback that LoadScene runs;
// it stores pointers to the bodies, which the test then uses between calls to Step. Forces, flags
// and transform writes are made between steps, and a following step usually shows their effect.
// The later tests turn to supports that move or vanish, fast bodies that must not tunnel, and how
// the mass setter behaves.
TEST(Rigidbody, FallsWithGravityAndComesToRestOnTheFloor) {
  Harness harness(OneStepPerFrame());
  GameObject* ball = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    Floor(engine);
    ball = &Ball(engine, {0.0f, 10.0f, 0.0f});
  });
  harness.LoadScene(0);

  harness.Step(50);  // one second of free fall
  auto& rb = *ball->GetComponent<Rigidbody>();
  EXPECT_NEAR(rb.velocity().y, -9.81f, 0.01f);
  // Free fall for one second covers 4.905, leaving the ball near 5.1 and still clear of the floor.
  // The tolerance leaves room for stepwise integration: adding speed before moving in each step
  // gives about 5.00 instead.
  EXPECT_NEAR(ball->transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);

  harness.Step(150);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f) << "rests on the floor's top face";
  EXPECT_NEAR(rb.velocity().magnitude(), 0.0f, 0.05f);
}

// One push along X on a body of the given mass, and the speed it must have a step later.
struct ForceCase {
  const char* name;
  ForceMode mode;
  float mass;
  float applied;
  float expectedSpeed;  // after one step of 0.02 s
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

// The speed is read twice: after the step that uses the force, and after another with no new
// AddForce. A force left in the accumulator would raise the second reading.
TEST_P(ForceModes, ChangeTheVelocityByTheirOwnRule) {
  const ForceCase& c = GetParam();
  Harness harness(OneStepPerFrame());
  Rigidbody* rb = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    rb = Ball(engine, {0.0f, 5.0f, 0.0f}).GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(c.mass);
  });
  harness.LoadScene(0);
  harness.Step();
  rb->AddForce({c.applied, 0.0f, 0.0f}, c.mode);
  harness.Step();
  EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f);
  harness.Step();
  EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << "a force lasts one step only";
}

// A mass of 2 separates the modes that divide by mass from those that do not. Force gives 60 / 2 *
// 0.02 = 0.6 and Acceleration 60 * 0.02 = 1.2; Impulse gives 3 / 2 = 1.5 with no time factor, and
// VelocityChange gives 3 as it stands.
INSTANTIATE_TEST_SUITE_P(
    , ForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 2.0f, 60.0f, 60.0f / 2.0f * 0.02f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 2.0f, 60.0f, 60.0f * 0.02f},
                      ForceCase{"Impulse", ForceMode::Impulse, 2.0f, 3.0f, 1.5f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 2.0f, 3.0f, 3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, AnImpulseWakesASleepingBody) {
  Harness harness(OneStepPerFrame());
  Rigidbody* rb = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    Floor(engine);
    rb = Ball(engine, {0.0f, 0.5f, 0.0f}).GetComponent<Rigidbody>();
  });
  harness.LoadScene(0);
  harness.Step(200);
  // Without a body really asleep the rest would prove nothing, so the test stops here if four
  // seconds were not enough.
  ASSERT_TRUE(rb->IsSleeping());
  rb->AddForce({0.0f, 5.0f, 0.0f}, ForceMode::Impulse);
  harness.Step();
  EXPECT_FALSE(rb->IsSleeping());
  // At mass 1 the impulse gives 5 m/s, or 0.1 in one step, less about 0.004 for gravity. The ball
  // should be near 0.596, well over the limit.
  EXPECT_GT(rb->transform().position().y, 0.55f);
}

// Takes one body from kinematic to dynamic and back. The impulse given while kinematic must be
// dropped, not saved up, and the position must stay exactly equal, not merely close.
TEST(Rigidbody, KinematicBodiesIgnoreGravityAndForcesUntilMadeDynamicAgain) {
  Harness harness(OneStepPerFrame());
  Rigidbody* rb = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    rb = Ball(engine, {0.0f, 5.0f, 0.0f}).GetComponent<Rigidbody>();
    rb->SetIsKinematic(true);
  });
  harness.LoadScene(0);
  harness.Step(10);
  rb->AddForce({0.0f, 0.0f, 100.0f}, ForceMode::Impulse);
  harness.Step(10);
  EXPECT_FLOAT_EQ(rb->transform().position().y, 5.0f);
  EXPECT_FLOAT_EQ(rb->transform().position().z, 0.0f);
  EXPECT_EQ(rb->velocity(), Vector3::zero());

  rb->SetIsKinematic(false);
  // Half a second of fall covers about 1.23 and reaches about 4.9 m/s, so both limits below are
  // passed with room to spare.
  harness.Step(25);
  EXPECT_LT(rb->transform().position().y, 4.0f);
  EXPECT_LT(rb->velocity().y, -4.0f);

  rb->SetIsKinematic(true);
  // Read after the switch back to kinematic, in mid-fall, so any leftover speed would show as
  // drift over the next ten steps.
  const float frozenAt = rb->transform().position().y;
  harness.Step(10);
  EXPECT_FLOAT_EQ(rb->transform().position().y, frozenAt);
}

// The paddle moves 0.06 a step, which is 3 m/s, from x = -2 to -2 + 0.06 * 50 = 1. Its front face
// ends at 1.5, so a ball that was passed through rather than pushed would still be near 0 and
// fail.
TEST(Rigidbody, AKinematicBodyMovedByMovePositionPushesADynamicOne) {
  Harness harness(OneStepPerFrame());
  Rigidbody* pusher = nullptr;
  GameObject* ball = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    Floor(engine);
    GameObject& paddle = engine.CreateGameObject("paddle");
    paddle.transform().SetPosition({-2.0f, 0.5f, 0.0f});
    paddle.AddComponent<BoxCollider>();
    pusher = &paddle.AddComponent<Rigidbody>();
    pusher->SetIsKinematic(true);
    ball = &Ball(engine, {0.0f, 0.5f, 0.0f});
  });
  harness.LoadScene(0);
  for (int i = 1; i <= 50; ++i) {
    // The target is an absolute position and is set anew before each step, so the paddle advances
    // evenly instead of jumping the whole way at once.
    pusher->MovePosition({-2.0f + 0.06f * static_cast<float>(i), 0.5f, 0.0f});
    harness.Step();
  }
  EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f) << "the transform follows the kinematic move";
  EXPECT_GT(ball->transform().position().x, 1.4f) << "the ball was pushed ahead of the paddle";
}

TEST(Rigidbody, TurningGravityOffMidFallKeepsTheSpeedItHas) {
  Harness harness(OneStepPerFrame());
  Rigidbody* rb = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    rb = Ball(engine, {0.0f, 50.0f, 0.0f}).GetComponent<Rigidbody>();
  });
  harness.LoadScene(0);
  harness.Step(25);
  const float speed = rb->velocity().y;
  ASSERT_NEAR(speed, -9.81f * 0.5f, 0.01f);
  rb->SetUseGravity(false);
  harness.Step(25);
  EXPECT_NEAR(rb->velocity().y, speed, 1e-3f);
}

// Gravity stays on, so an unchanged y shows the constraint at work. The free axis must still move:
// 2 m/s for half a second is 1.
TEST(Rigidbody, FrozenAxesStayPut) {
  Harness harness(OneStepPerFrame());
  Rigidbody* rb = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    rb = Ball(engine, {0.0f, 5.0f, 0.0f}).GetComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  });
  harness.LoadScene(0);
  rb->AddForce({2.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
  harness.Step(25);
  EXPECT_FLOAT_EQ(rb->transform().position().y, 5.0f);
  EXPECT_NEAR(rb->transform().position().x, 1.0f, 0.05f);
}

// The expected turn also tells the test which angular velocity to look for: above zero means the
// spin is kept, zero means the constraint removed it.
struct SpinCase {
  const char* name;
  RigidbodyConstraints constraints;
  float degreesAfterHalfASecond;
};

class Spins : public ::testing::TestWithParam<SpinCase> {};

TEST_P(Spins, FollowTheAngularVelocitySetUnlessRotationIsFrozen) {
  Harness harness(OneStepPerFrame());
  Rigidbody* rb = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    rb = Ball(engine, {0.0f, 5.0f, 0.0f}).GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // Drag would slow the spin and spoil the exact angle.
    rb->SetAngularDrag(0.0f);
    rb->SetConstraints(GetParam().constraints);
  });
  harness.LoadScene(0);
  // Half a turn per second for 25 steps of 0.02 s makes a quarter turn, the 90 degrees of the
  // "Free" case.
  rb->SetAngularVelocity({0.0f, Mathf::PI, 0.0f});
  harness.Step(25);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), rb->transform().rotation()),
              GetParam().degreesAfterHalfASecond, 1.0f);
  EXPECT_NEAR(rb->angularVelocity().y, GetParam().degreesAfterHalfASecond > 0 ? Mathf::PI : 0.0f, 1e-3f);
  // No step follows: the angular velocity has to read zero as soon as the body is kinematic.
  rb->SetIsKinematic(true);
  EXPECT_EQ(rb->angularVelocity(), Vector3::zero()) << "kinematic bodies turn only when told";
}

INSTANTIATE_TEST_SUITE_P(, Spins,
                         ::testing::Values(SpinCase{"Free", RigidbodyConstraints::None, 90.0f},
                                           SpinCase{"Frozen", RigidbodyConstraints::FreezeRotation, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A write to the transform is a jump, not a movement. If velocity were derived from it, about 10
// units in 0.02 s would look like 500 m/s; instead the old 1 m/s carries on from the new place,
// giving 10 + 0.02.
TEST(Rigidbody, WritingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  Harness harness(OneStepPerFrame());
  Rigidbody* rb = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    rb = Ball(engine, {0.0f, 5.0f, 0.0f}).GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1.0f, 0.0f, 0.0f});
  });
  harness.LoadScene(0);
  harness.Step();
  rb->transform().SetPosition({10.0f, 3.0f, 0.0f});
  harness.Step();
  EXPECT_NEAR(rb->transform().position().x, 10.02f, 1e-4f);
  EXPECT_NEAR(rb->transform().position().y, 3.0f, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

// A sleeping body is not simulated, so removing its support has to wake it. Otherwise it would
// hang in the air at 0.5; awake, it falls about 1.2 in the 25 steps and ends below -0.5.
TEST(Rigidbody, ABodyAsleepOnATileFallsWhenTheTileGoes) {
  Harness harness(OneStepPerFrame());
  GameObject* tile = nullptr;
  GameObject* ball = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    tile = &Floor(engine, 0.0f, {2.0f, 0.2f, 2.0f});
    ball = &Ball(engine, {0.0f, 0.5f, 0.0f});
  });
  harness.LoadScene(0);
  harness.Step(200);
  ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
  tile->SetActive(false);
  harness.Step(25);
  EXPECT_LT(ball->transform().position().y, -0.5f);
}

// The tile has no Rigidbody and is moved only through its transform, 0.02 a step and 1.0 in all.
// The ball starts asleep, so the moves must wake it and it must then keep up with the tile.
TEST(Rigidbody, ABodyOnASinkingTileGoesDownWithIt) {
  Harness harness(OneStepPerFrame());
  GameObject* tile = nullptr;
  GameObject* ball = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    tile = &Floor(engine, 0.0f, {2.0f, 0.2f, 2.0f});
    ball = &Ball(engine, {0.0f, 0.5f, 0.0f});
  });
  harness.LoadScene(0);
  harness.Step(200);
  ASSERT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
  for (int i = 0; i < 50; ++i) {
    tile->transform().Translate({0.0f, -0.02f, 0.0f}, Space::World);
    harness.Step();
  }
  EXPECT_NEAR(ball->transform().position().y, 0.5f - 1.0f, 0.1f);
}

// Scaling a support must wake or release what rests on it, just as removing it does. The tile
// shrinks about its centre at y = -0.5 to a half width of 0.005, while the ball's near side is at
// x = 0.3 - 0.25 = 0.05, so it falls past without touching.
TEST(Rigidbody, ATileThatShrinksDropsWhatStandsOnIt) {
  Harness harness(OneStepPerFrame());
  GameObject* tile = nullptr;
  GameObject* ball = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    tile = &engine.CreateGameObject("tile");
    tile->transform().SetPosition({0.0f, -0.5f, 0.0f});
    tile->AddComponent<BoxCollider>();
    ball = &Ball(engine, {0.3f, 0.5f, 0.0f}, 0.25f);  // off the middle, where a shrunk tile still is
  });
  harness.LoadScene(0);
  harness.Step(100);
  ASSERT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
  tile->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  harness.Step(25);
  EXPECT_LT(ball->transform().position().y, -0.5f);
}

// Tested only at the end of each step, the pellet would be at z = 4.8 and then 5.6, on either side
// of a wall that spans 4.95 to 5.05, and no overlap would ever be seen. Two lanes 10 apart run the
// wall and the character in the same scene.
TEST(Rigidbody, ASmallFastBodyDoesNotPassThroughAThinWallOrACharacter) {
  Harness harness(OneStepPerFrame());
  Rigidbody* atWall = nullptr;
  Rigidbody* atCharacter = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    GameObject& wall = engine.CreateGameObject("wall");
    wall.transform().SetPosition({0.0f, 0.0f, 5.0f});
    wall.AddComponent<BoxCollider>().SetSize({4.0f, 4.0f, 0.1f});
    // With the feet at y = -1 and the controller's centre 1 above them, its middle is at the
    // height the pellet flies.
    Character(engine, {10.0f, -1.0f, 5.0f});
    for (float x : {0.0f, 10.0f}) {
      Rigidbody* rb = Ball(engine, {x, 0.0f, 0.0f}, 0.05f, "pellet").GetComponent<Rigidbody>();
      rb->SetUseGravity(false);
      rb->SetVelocity({0.0f, 0.0f, 40.0f});  // 0.8 m a step: far more than the wall is thick
      (x == 0.0f ? atWall : atCharacter) = rb;
    }
  });
  harness.LoadScene(0);
  harness.Step(20);
  EXPECT_LT(atWall->transform().position().z, 5.0f);
  EXPECT_LT(atCharacter->transform().position().z, 5.0f);
}

struct TargetCase {
  const char* name;
  std::function<void(Engine&)> add;  // a capsule standing at z = 5, its axis through y = 0
};

// Runs the same shot against a character and a plain capsule collider, since both must stop it.
class Projectiles : public ::testing::TestWithParam<TargetCase> {};

TEST_P(Projectiles, OfRadiusATenthAtFortyMetresASecondDoNotPassThroughACapsule) {
  Harness harness(OneStepPerFrame());
  Rigidbody* projectile = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    GetParam().add(engine);
    projectile = Ball(engine, {0.0f, 0.0f, 0.3f}, 0.1f, "projectile").GetComponent<Rigidbody>();
    projectile->SetUseGravity(false);
    projectile->SetVelocity({0.0f, 0.0f, 40.0f});  // 0.8 m a step, close to the capsule's width
  });
  harness.LoadScene(0);
  // Unswept, its steps land it at z = 4.3, just short of the capsule, then at 5.1, past the
  // capsule's axis, where the overlap pushes it on through.
  harness.Step(20);
  // The capsule's near surface is at 5 - 0.5 = 4.5. Staying short of it is stricter than staying
  // short of the axis, so a projectile stuck inside would fail too.
  EXPECT_LT(projectile->transform().position().z, 5.0f - 0.5f);
  EXPECT_LE(projectile->velocity().z, 0.0f) << "stopped or bounced back";
}

// Both targets have to put their middle at y = 0, the height of the shot. The character does so by
// having its feet at -1, the post by its own position.
INSTANTIATE_TEST_SUITE_P(
    , Projectiles,
    ::testing::Values(TargetCase{"AtACharacter",
                                 [](Engine& engine) { Character(engine, {0.0f, -1.0f, 5.0f}); }},
                      TargetCase{"AtACapsuleCollider",
                                 [](Engine& engine) {
                                   GameObject& post = engine.CreateGameObject("post");
                                   post.transform().SetPosition({0.0f, 0.0f, 5.0f});
                                   post.AddComponent<CapsuleCollider>();
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Code that puts a character's stats back every frame sets the mass it already has: the body keeps
// what it was given meanwhile (a launch pad's force from a contact handler, here from the test).
TEST(Rigidbody, SettingTheMassItHasKeepsTheForceAddedBeforeTheStep) {
  Harness harness(OneStepPerFrame());
  Rigidbody* rb = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    rb = Ball(engine, {0.0f, 5.0f, 0.0f}).GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(2.0f);
  });
  harness.LoadScene(0);
  harness.Step();
  rb->AddForce({0.0f, 60.0f, 0.0f}, ForceMode::Force);
  // Must not clear the force waiting for the next step. If it did, the speed below would be 0
  // instead of 60 / 2 * 0.02 = 0.6.
  rb->SetMass(2.0f);
  harness.Step();
  EXPECT_NEAR(rb->velocity().y, 60.0f / 2.0f * 0.02f, 1e-4f);
}

// A mass of zero would mean dividing by zero when a force is applied. The setter refuses it, keeps
// the default of 1, and logs the rejected value.
TEST(Rigidbody, MassMustBePositive) {
  Harness harness(OneStepPerFrame());
  Rigidbody* rb = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    rb = Ball(engine, {0.0f, 5.0f, 0.0f}).GetComponent<Rigidbody>();
  });
  harness.LoadScene(0);
  rb->SetMass(0.0f);
  EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
  ASSERT_FALSE(harness.Log().empty());
  EXPECT_NE(harness.Log().back().find("mass 0 must be positive"), std::string::npos);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
