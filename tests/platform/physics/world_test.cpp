// The physics world as a whole: the same inputs give the same motion, scenes come and go with
// their bodies, and a rigid body beside a character controller leaves the moving to it.

#include <gtest/gtest.h>

#include "physics_test_scene.h"
#include "platform/physics/physics_world.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using namespace physics_test;
using platform::testing::Harness;

namespace {

// Walks towards the middle and back, one Move per step.
class Pacer : public Behaviour {
 public:
  // Seconds walked so far. Pile starts each pacer at a different value so that they do not all
  // turn on the same step.
  float phase = 0;
  void FixedUpdate() override {
    phase += Time::fixedDeltaTime();
    // The whole seconds of phase decide the direction: forward along x in even ones, back in odd
    // ones. A pacer starting at 0.6 turns after 0.4 seconds.
    const float sign = static_cast<int>(phase) % 2 == 0 ? 1.0f : -1.0f;
    // Needs a CharacterController on the same object. The speeds are per second and scaled to one
    // step; the steady 1.0 along z carries the pacer on while x swings back and forth.
    GetComponent<CharacterController>()->Move(Vector3{sign * 3.0f, -5.0f, 1.0f} * Time::fixedDeltaTime());
  }
};

// Makes one floor, twelve balls and three pacers. The body counts expected below rest on these
// numbers, so change them together.
void Pile(Engine& engine) {
  Floor(engine);
  for (int i = 0; i < 12; ++i) {
    // Four columns by three rows, each ball 0.6 higher than the one before. Ball 5 starts at x
    // -0.3, y 5.0, z 0.
    const float x = static_cast<float>(i % 4) * 0.7f - 1.0f;
    const float z = static_cast<float>(i / 4) * 0.7f - 0.7f;
    Ball(engine, {x, 2.0f + static_cast<float>(i) * 0.6f, z}, 0.3f, "ball " + std::to_string(i));
  }
  for (int i = 0; i < 3; ++i) {
    // The pacers start at z -3, in front of the balls, and their drift along z takes them towards
    // the pile.
    GameObject& c =
        Character(engine, {static_cast<float>(i) * 1.5f - 1.5f, 0.0f, -3.0f}, "pacer " + std::to_string(i));
    c.AddComponent<Pacer>().phase = static_cast<float>(i) * 0.3f;
  }
}

TEST(PhysicsWorld, TheSameSceneAndInputsEndInTheSameState) {
  // Each run has a harness of its own, so the second starts from scratch and not from what the
  // first left behind.
  std::uint64_t hashes[2] = {};
  for (std::uint64_t& hash : hashes) {
    Harness harness;
    harness.RegisterScene(0, Pile);
    harness.LoadScene(0);
    // Taken before any step, because two runs in which nothing moved would agree without proving
    // anything.
    const std::uint64_t start = harness.StateHash();
    harness.StepSeconds(5);
    hash = harness.StateHash();
    EXPECT_NE(hash, start) << "things moved";
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

TEST(PhysicsWorld, ScenesTakeTheirBodiesAlongWhenTheyGo) {
  Harness harness;
  harness.RegisterScene(0, Pile);
  harness.RegisterScene(1, [](Engine& engine) { Floor(engine); });
  harness.LoadScene(0);
  harness.StepSeconds(2);  // resting contacts everywhere
  // The world belongs to the engine and not to a scene, so this one reference is used across all
  // the loads below.
  auto& world = PhysicsWorld::Of(harness.Engine());
  EXPECT_EQ(world.bodyCount(), 1 + 12 + 3);
  harness.LoadScene(1);
  harness.Step();
  EXPECT_EQ(world.bodyCount(), 1);
  harness.LoadScene(0);
  harness.StepSeconds(1);
  // The count must return to 16 exactly; bodies left over from the first visit would raise it.
  EXPECT_EQ(world.bodyCount(), 1 + 12 + 3);
}

TEST(PhysicsWorld, ARigidBodyBesideACharacterControllerNeitherFallsNorPushes) {
  Harness harness(OneStepPerFrame());
  GameObject* character = nullptr;
  ContactLog* log = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    Floor(engine);
    GameObject& zone = engine.CreateGameObject("zone");
    zone.transform().SetPosition({2.0f, 1.0f, 0.0f});
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    character = &Character(engine, {0.0f, 0.0f, 0.0f});
    character->AddComponent<Rigidbody>();
    log = &character->AddComponent<ContactLog>();
  });
  harness.LoadScene(0);
  harness.Step(50);
  // Fifty steps without a Move: if gravity acted on the rigid body, the character would have sunk
  // or been pushed by now.
  EXPECT_FLOAT_EQ(character->transform().position().y, 0.0f);
  auto* controller = character->GetComponent<CharacterController>();
  for (int i = 0; i < 50; ++i) {
    // Fifty moves of 0.04 add up to 2.0, the middle of the zone.
    controller->Move({0.04f, -0.02f, 0.0f});
    harness.Step();
  }
  EXPECT_NEAR(character->transform().position().x, 2.0f, 1e-3f);
  // The character carries both a controller and a rigid body, yet entering must be told once, not
  // once for each.
  EXPECT_EQ(log->Count("TriggerEnter:zone"), 1);
}

TEST(PhysicsWorld, AnEngineClosingWithContactsTellsNoOne) {
  // Held by pointer so that the test can destroy the engine at a chosen moment. The log dies with
  // it and must not be read after the reset.
  auto harness = std::make_unique<Harness>(OneStepPerFrame());
  ContactLog* log = nullptr;
  harness->RegisterScene(0, [&](Engine& engine) {
    GameObject& zone = engine.CreateGameObject("zone");
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    log = &zone.AddComponent<ContactLog>();
    // Kinematic at the zone's centre, so the ball stays put and the contact is still open when the
    // engine closes.
    Ball(engine, Vector3::zero(), 0.2f).GetComponent<Rigidbody>()->SetIsKinematic(true);
  });
  harness->LoadScene(0);
  harness->Step(2);
  ASSERT_EQ(log->Count("TriggerEnter:ball"), 1);
  harness.reset();  // the sanitizers watch for anything told to freed objects
}

}  // namespace

namespace {

// The lines of the debug view that outline `collider`.
std::vector<PhysicsDebugLine> LinesOf(const std::vector<PhysicsDebugLine>& lines, const Collider* collider) {
  // Passing nullptr picks out the contact lines, which belong to no collider.
  std::vector<PhysicsDebugLine> found;
  for (const PhysicsDebugLine& line : lines) {
    if (line.collider == collider) found.push_back(line);
  }
  return found;
}

TEST(PhysicsDebugView, OutlinesEveryColliderWhereItIsAndShowsTheContactsOfARestingBody) {
  Harness harness(OneStepPerFrame());
  std::vector<const Collider*> colliders;
  const Collider* ballCollider = nullptr;
  GameObject* ball = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    colliders.push_back(Floor(engine).GetComponent<Collider>());
    ball = &Ball(engine, {0.0f, 2.0f, 0.0f});
    ballCollider = ball->GetComponent<Collider>();
    colliders.push_back(ballCollider);
    GameObject& zone = engine.CreateGameObject("zone");
    zone.transform().SetPosition({5.0f, 1.0f, 0.0f});
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    colliders.push_back(&box);
    colliders.push_back(Character(engine, {-5.0f, 0.0f, 0.0f}).GetComponent<Collider>());
    GameObject& post = engine.CreateGameObject("post");
    post.transform().SetPosition({0.0f, 1.0f, 5.0f});
    colliders.push_back(&post.AddComponent<CapsuleCollider>());
  });
  harness.LoadScene(0);
  PhysicsWorld& world = PhysicsWorld::Of(harness.Engine());
  // Asked before the first step, so the outlines must be there as soon as the scene is loaded.
  std::vector<PhysicsDebugLine> lines = world.DebugLines();
  for (const Collider* c : colliders) {
    EXPECT_FALSE(LinesOf(lines, c).empty()) << c->gameObject().name();
  }
  EXPECT_TRUE(LinesOf(lines, nullptr).empty()) << "no contacts before the ball lands";

  harness.Step(150);
  // The earlier list is a snapshot and has to be fetched again after the ball has fallen.
  lines = world.DebugLines();
  // The ball's outline is drawn where it rests: every point within its radius of its centre.
  const Vector3 centre = ball->transform().position();
  // The added 0.05 is slack for how the outline is drawn around the radius of 0.5.
  for (const PhysicsDebugLine& line : LinesOf(lines, ballCollider)) {
    EXPECT_LE(Vector3::Distance(line.from, centre), 0.5f + 0.05f);
    EXPECT_LE(Vector3::Distance(line.to, centre), 0.5f + 0.05f);
  }
  const std::vector<PhysicsDebugLine> contacts = LinesOf(lines, nullptr);
  ASSERT_FALSE(contacts.empty()) << "the ball touches the floor";
  for (const PhysicsDebugLine& line : contacts) {
    // A contact line starts at the touching point, here on the floor's surface at y 0, and runs
    // along the normal.
    EXPECT_NEAR(line.from.y, 0.0f, 0.02f) << "on the floor under the ball";
    EXPECT_GT(line.to.y - line.from.y, 0.1f) << "along the normal, up towards the ball";
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
