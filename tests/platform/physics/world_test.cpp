// The physics world as a whole: the same inputs give the same motion, scenes come and go with
// their bodies, and a rigid body beside a character controller leaves the moving to it.

#include <gtest/gtest.h>

#include "physics_test_scene.h"
#include "platform/physics/physics_world.h"

using namespace platform;
using namespace physics_test;
using platform::testing::Harness;

namespace {

// Walks towards the middle and back, one Move per step.
class Pacer : public Behaviour {
 public:
  float phase = 0;
  void FixedUpdate() override {
    phase += Time::fixedDeltaTime();
    const float sign = static_cast<int>(phase) % 2 == 0 ? 1.0f : -1.0f;
    GetComponent<CharacterController>()->Move(Vector3{sign * 3.0f, -5.0f, 1.0f} * Time::fixedDeltaTime());
  }
};

void Pile(Engine& engine) {
  Floor(engine);
  for (int i = 0; i < 12; ++i) {
    const float x = static_cast<float>(i % 4) * 0.7f - 1.0f;
    const float z = static_cast<float>(i / 4) * 0.7f - 0.7f;
    Ball(engine, {x, 2.0f + static_cast<float>(i) * 0.6f, z}, 0.3f, "ball " + std::to_string(i));
  }
  for (int i = 0; i < 3; ++i) {
    GameObject& c =
        Character(engine, {static_cast<float>(i) * 1.5f - 1.5f, 0.0f, -3.0f}, "pacer " + std::to_string(i));
    c.AddComponent<Pacer>().phase = static_cast<float>(i) * 0.3f;
  }
}

TEST(PhysicsWorld, TheSameSceneAndInputsEndInTheSameState) {
  std::uint64_t hashes[2] = {};
  for (std::uint64_t& hash : hashes) {
    Harness harness;
    harness.RegisterScene(0, Pile);
    harness.LoadScene(0);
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
  auto& world = PhysicsWorld::Of(harness.Engine());
  EXPECT_EQ(world.bodyCount(), 1 + 12 + 3);
  harness.LoadScene(1);
  harness.Step();
  EXPECT_EQ(world.bodyCount(), 1);
  harness.LoadScene(0);
  harness.StepSeconds(1);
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
  EXPECT_FLOAT_EQ(character->transform().position().y, 0.0f);
  auto* controller = character->GetComponent<CharacterController>();
  for (int i = 0; i < 50; ++i) {
    controller->Move({0.04f, -0.02f, 0.0f});
    harness.Step();
  }
  EXPECT_NEAR(character->transform().position().x, 2.0f, 1e-3f);
  EXPECT_EQ(log->Count("TriggerEnter:zone"), 1);
}

TEST(PhysicsWorld, AnEngineClosingWithContactsTellsNoOne) {
  auto harness = std::make_unique<Harness>(OneStepPerFrame());
  ContactLog* log = nullptr;
  harness->RegisterScene(0, [&](Engine& engine) {
    GameObject& zone = engine.CreateGameObject("zone");
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    log = &zone.AddComponent<ContactLog>();
    Ball(engine, Vector3::zero(), 0.2f).GetComponent<Rigidbody>()->SetIsKinematic(true);
  });
  harness->LoadScene(0);
  harness->Step(2);
  ASSERT_EQ(log->Count("TriggerEnter:ball"), 1);
  harness.reset();  // the sanitizers watch for anything told to freed objects
}

}  // namespace
