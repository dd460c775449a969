// The step keeps track of the bodies that changed instead of visiting every body: each way of
// changing one (its transform, a kinematic move, a collider switched off and on or given a new
// parent, a velocity, waking from sleep) must still reach the simulation and come back from it,
// and what moves by itself (characters, kinematic bodies) must keep its speed for the contacts.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "physics_test_scene.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using namespace physics_test;
using platform::testing::Harness;

namespace {

// A box with its top face at y = 0, built out of the way at x = -10.
GameObject& Platform(Engine& engine, bool kinematicBody) {
  GameObject& platform = engine.CreateGameObject("platform");
  platform.transform().SetPosition({-10.0f, -0.5f, 0.0f});
  platform.AddComponent<BoxCollider>().SetSize({4.0f, 1.0f, 4.0f});
  if (kinematicBody) platform.AddComponent<Rigidbody>().SetIsKinematic(true);
  return platform;
}

struct PlatformCase {
  const char* name;
  bool kinematicBody;
  // Brings the platform under the ball (x = 0) while the ball is still falling.
  std::function<void(Harness&, GameObject& platform)> bringUnder;
};
void PrintTo(const PlatformCase& c, std::ostream* out) {
  *out << c.name;
}

class MovedPlatforms : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(MovedPlatforms, CatchTheBallWhereTheyWereBrought) {
  const PlatformCase& c = GetParam();
  Harness harness(OneStepPerFrame());
  GameObject* ball = nullptr;
  GameObject* platform = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    platform = &Platform(engine, c.kinematicBody);
    ball = &Ball(engine, {0.0f, 3.0f, 0.0f});
  });
  harness.LoadScene(0);
  harness.Step(2);
  c.bringUnder(harness, *platform);
  harness.Step(100);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f) << "rests on the platform, not fallen past it";
}

void BringUnder(GameObject& platform) {
  platform.transform().SetPosition({0.0f, -0.5f, 0.0f});
}

INSTANTIATE_TEST_SUITE_P(
    , MovedPlatforms,
    ::testing::Values(
        PlatformCase{"StaticColliderTransformSet", false, [](Harness&, GameObject& p) { BringUnder(p); }},
        PlatformCase{"KinematicBodyTransformSet", true, [](Harness&, GameObject& p) { BringUnder(p); }},
        PlatformCase{"KinematicBodyMovePosition", true,
                     [](Harness& h, GameObject& p) {
                       // Twice, with a step between: each move request is taken up by its own step.
                       p.GetComponent<Rigidbody>()->MovePosition({-5.0f, -0.5f, 0.0f});
                       h.Step();
                       p.GetComponent<Rigidbody>()->MovePosition({0.0f, -0.5f, 0.0f});
                     }},
        PlatformCase{"ColliderSwitchedOffAndOnThenMoved", false,
                     [](Harness& h, GameObject& p) {
                       p.GetComponent<BoxCollider>()->SetEnabled(false);
                       h.Step();
                       p.GetComponent<BoxCollider>()->SetEnabled(true);
                       h.Step();
                       BringUnder(p);
                     }},
        PlatformCase{"ColliderGivenAParentThatThenMoves", false,
                     [](Harness& h, GameObject& p) {
                       GameObject& carrier = h.Engine().CreateGameObject("carrier");
                       carrier.transform().SetPosition({-10.0f, 0.0f, 0.0f});
                       p.transform().SetParent(&carrier.transform(), true);
                       h.Step();
                       carrier.transform().SetPosition({0.0f, 0.0f, 0.0f});
                     }},
        PlatformCase{"ColliderMovedTwiceBetweenSteps", false,
                     [](Harness&, GameObject& p) {
                       p.transform().SetPosition({-5.0f, -0.5f, 0.0f});
                       BringUnder(p);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MovedPlatform, LeavesItsOldPlaceEmpty) {
  // The other side of a move: nothing is left behind where the collider was.
  Harness harness(OneStepPerFrame());
  GameObject* ball = nullptr;
  GameObject* platform = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    platform = &Platform(engine, false);
    platform->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ball = &Ball(engine, {0.0f, 0.5f, 0.0f});
  });
  harness.LoadScene(0);
  harness.Step(20);
  ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  platform->transform().SetPosition({-10.0f, -0.5f, 0.0f});
  harness.Step(25);
  EXPECT_LT(ball->transform().position().y, -0.5f) << "falls once the platform has gone";
}

struct WakeCase {
  const char* name;
  std::function<void(Rigidbody& ball, GameObject& floor)> wake;
  Vector3 direction;  // which way the ball must have gone
};
void PrintTo(const WakeCase& c, std::ostream* out) {
  *out << c.name;
}

class WokenBodies : public ::testing::TestWithParam<WakeCase> {};

TEST_P(WokenBodies, MoveAtTheFirstStep) {
  const WakeCase& c = GetParam();
  Harness harness(OneStepPerFrame());
  GameObject* floor = nullptr;
  Rigidbody* ball = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    floor = &Floor(engine);
    ball = Ball(engine, {0.0f, 0.5f, 0.0f}).GetComponent<Rigidbody>();
  });
  harness.LoadScene(0);
  harness.Step(200);
  ASSERT_TRUE(ball->IsSleeping());
  const Vector3 rest = ball->transform().position();
  c.wake(*ball, *floor);
  harness.Step();
  EXPECT_FALSE(ball->IsSleeping());
  // At the first step: a fall from rest is 4 mm in it.
  EXPECT_GT(Vector3::Dot(ball->transform().position() - rest, c.direction), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    , WokenBodies,
    ::testing::Values(
        WakeCase{"VelocitySet", [](Rigidbody& b, GameObject&) { b.SetVelocity({2.0f, 0.0f, 0.0f}); },
                 Vector3::right()},
        WakeCase{"WokenThenVelocitySet",
                 [](Rigidbody& b, GameObject&) {
                   b.WakeUp();
                   b.SetVelocity({0.0f, 0.0f, 2.0f});
                 },
                 Vector3::forward()},
        WakeCase{"FloorMovedAway",
                 [](Rigidbody&, GameObject& floor) { floor.transform().SetPosition({0.0f, -5.0f, 0.0f}); },
                 Vector3::down()}),
    [](const auto& info) { return std::string(info.param.name); });

// Walks along +x at 2 m/s, with its character controller or by kinematic moves of its rigid body.
class Pusher : public Behaviour {
 public:
  void FixedUpdate() override {
    const Vector3 step = Vector3{2.0f, 0.0f, 0.0f} * Time::fixedDeltaTime();
    if (auto* controller = GetComponent<CharacterController>()) {
      controller->Move(step + Vector3{0.0f, -0.01f, 0.0f});
    } else {
      GetComponent<Rigidbody>()->MovePosition(transform().position() + step);
    }
  }
};

struct PusherCase {
  const char* name;
  std::function<GameObject&(Engine&)> make;  // at x = -3, its front half a metre ahead of it
};
void PrintTo(const PusherCase& c, std::ostream* out) {
  *out << c.name;
}

class Pushers : public ::testing::TestWithParam<PusherCase> {};

TEST_P(Pushers, MeetABallWithTheirOwnSpeed) {
  Harness harness(OneStepPerFrame());
  ContactLog* log = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    Floor(engine);
    GameObject& ball = Ball(engine, {0.0f, 0.5f, 0.0f});
    log = &ball.AddComponent<ContactLog>();
    GetParam().make(engine).AddComponent<Pusher>();
  });
  harness.LoadScene(0);
  harness.Step(100);
  const Collision* met = nullptr;
  for (const Collision& c : log->collisions) {
    if (c.gameObject->name() == "pusher") met = &c;
  }
  ASSERT_NE(met, nullptr) << "the pusher reached the ball";
  // The ball's speed less the pusher's, as the ball sees it: the ball stood still before.
  EXPECT_NEAR(met->relativeVelocity.x, -2.0f, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(, Pushers,
                         ::testing::Values(PusherCase{"Character",
                                                      [](Engine& engine) -> GameObject& {
                                                        return Character(engine, {-3.0f, 0.0f, 0.0f}, "pusher");
                                                      }},
                                           PusherCase{"KinematicBody",
                                                      [](Engine& engine) -> GameObject& {
                                                        GameObject& box = engine.CreateGameObject("pusher");
                                                        box.transform().SetPosition({-3.0f, 0.6f, 0.0f});
                                                        box.AddComponent<BoxCollider>();
                                                        box.AddComponent<Rigidbody>().SetIsKinematic(true);
                                                        return box;
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
