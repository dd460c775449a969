// Physics cost on a floor of 300 hexagon tiles with 30 walking characters: one fixed step through
// the engine (moves, kick-style sphere queries, the step and its contact messages), the same bodies
// stepped by Bullet alone (the floor we compare against), and one sphere query.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/testing/harness.h"

namespace {

using namespace platform;

constexpr int kColumns = 15;
constexpr int kRows = 20;
constexpr int kCharacters = 30;
constexpr float kStep = 0.02f;

std::shared_ptr<const std::vector<Vector3>> HexPrism() {
  auto points = std::make_shared<std::vector<Vector3>>();
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * 60.0f * Mathf::Deg2Rad;
    points->push_back({std::cos(a), 0.2f, std::sin(a)});
    points->push_back({std::cos(a), -0.2f, std::sin(a)});
  }
  return points;
}

Vector3 TileCentre(int column, int row) {
  const float z = static_cast<float>(row) * std::sqrt(3.0f) + (column % 2 ? std::sqrt(3.0f) * 0.5f : 0.0f);
  return {static_cast<float>(column) * 1.5f, 0.0f, z};
}

Vector3 CharacterStart(int i) {
  return {2.0f + static_cast<float>(i % 6) * 3.0f, 0.25f, 3.0f + static_cast<float>(i / 6) * 5.0f};
}

// Walks in a circle under gravity and looks for neighbours twice a step, as the kick and the
// ground checks do.
class Walker : public Behaviour {
 public:
  float angle = 0;
  void FixedUpdate() override {
    angle += 90.0f * kStep;
    const float a = angle * Mathf::Deg2Rad;
    GetComponent<CharacterController>()->Move(Vector3{std::cos(a) * 2.0f, -3.0f, std::sin(a) * 2.0f} * kStep);
    benchmark::DoNotOptimize(Physics::OverlapSphere(transform().position(), 1.5f));
    benchmark::DoNotOptimize(Physics::CheckSphere(transform().position(), 0.3f));
  }
};

void BuildArena(Engine& engine) {
  const auto hull = HexPrism();
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      GameObject& tile = engine.CreateGameObject("tile");
      tile.transform().SetPosition(TileCentre(c, r));
      tile.AddComponent<MeshCollider>().SetPoints(hull);
    }
  }
  for (int i = 0; i < kCharacters; ++i) {
    GameObject& character = engine.CreateGameObject("character");
    character.transform().SetPosition(CharacterStart(i));
    character.AddComponent<CharacterController>().SetCenter({0.0f, 1.0f, 0.0f});
    character.AddComponent<Walker>().angle = static_cast<float>(i) * 12.0f;
  }
}

void BM_PhysicsStepThroughTheEngine(benchmark::State& state) {
  testing::HarnessOptions options;
  options.frameSeconds = kStep;
  testing::Harness harness(options);
  harness.RegisterScene(0, BuildArena);
  harness.LoadScene(0);
  harness.Step(50);
  for (auto _ : state) harness.Step();
  state.SetLabel("300 tiles, 30 characters: 30 moves, 60 sphere queries, one step");
}
BENCHMARK(BM_PhysicsStepThroughTheEngine)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepBulletAlone(benchmark::State& state) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  btConvexHullShape hull;
  for (const Vector3& p : *HexPrism()) hull.addPoint(btVector3(p.x, p.y, p.z), false);
  hull.recalcLocalAabb();
  hull.setMargin(0.01f);
  hull.initializePolyhedralFeatures();
  btCapsuleShape capsule(0.5f, 1.0f);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kRows; ++r) {
      const Vector3 at = TileCentre(c, r);
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &hull);
      info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
      bodies.push_back(std::make_unique<btRigidBody>(info));
      world.addRigidBody(bodies.back().get());
    }
  }
  std::vector<btRigidBody*> characters;
  for (int i = 0; i < kCharacters; ++i) {
    const Vector3 at = CharacterStart(i) + Vector3{0.0f, 1.0f, 0.0f};
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &capsule);
    info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody* body = bodies.back().get();
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body);
    characters.push_back(body);
  }
  float angle = 0;
  for (auto _ : state) {
    angle += 90.0f * kStep;
    for (btRigidBody* body : characters) {
      btTransform t = body->getWorldTransform();
      const float a = angle * Mathf::Deg2Rad;
      t.setOrigin(t.getOrigin() + btVector3(std::cos(a), 0.0f, std::sin(a)) * (2.0f * kStep));
      body->setWorldTransform(t);
    }
    world.stepSimulation(kStep, 1, kStep);
  }
  for (auto& body : bodies) world.removeRigidBody(body.get());
  state.SetLabel("the same bodies, kinematic capsules moved without sweeps, one step");
}
BENCHMARK(BM_PhysicsStepBulletAlone)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphereOverTiles(benchmark::State& state) {
  testing::Harness harness;
  harness.RegisterScene(0, BuildArena);
  harness.LoadScene(0);
  harness.Step();
  const Vector3 centre = TileCentre(7, 10);
  for (auto _ : state) benchmark::DoNotOptimize(Physics::OverlapSphere(centre, 1.5f));
  state.SetLabel("radius 1.5 among 300 tiles");
}
BENCHMARK(BM_OverlapSphereOverTiles)->Unit(benchmark::kMicrosecond);

}  // namespace
