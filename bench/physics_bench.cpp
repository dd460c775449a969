// Physics cost on a floor of 300 hexagon tiles with 30 walking characters, each making one move and
// one sphere query per step: the fixed step through the engine (moves, queries, the step and its
// contact messages) and the same work done by a program on bare Bullet, the floor we compare
// against; one sphere query on its own; and the sinking floor's step with tiles changing height.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "arenas/hex.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_overlap.h"
#include "platform/testing/harness.h"
#include "scenes/hex_floor.h"

namespace {

using namespace platform;

constexpr int kColumns = 15;
constexpr int kRows = 20;
constexpr int kCharacters = 30;
constexpr float kStep = 0.02f;
constexpr float kQueryRadius = 1.5f;
// The character controller's defaults: the bare version moves the same capsule the same way.
constexpr float kRadius = 0.5f;
constexpr float kHeight = 2.0f;
constexpr float kStepOffset = 0.3f;
constexpr float kSkin = 0.02f;
constexpr float kSlopeLimit = 45.0f;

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

// This step's move of a character walking in a circle under gravity, as Walker makes it.
Vector3 WalkMotion(float angleDegrees) {
  const float a = angleDegrees * Mathf::Deg2Rad;
  return Vector3{std::cos(a) * 2.0f, -3.0f, std::sin(a) * 2.0f} * kStep;
}

// Walks in a circle and looks for neighbours once a step, as the kick does. Its controller is found
// once, as game code keeps what it finds: the bare half looks nothing up either.
class Walker : public Behaviour {
 public:
  float angle = 0;
  void Awake() override { controller = GetComponent<CharacterController>(); }
  void FixedUpdate() override {
    angle += 90.0f * kStep;
    controller->Move(WalkMotion(angle));
    benchmark::DoNotOptimize(Physics::OverlapSphere(transform().position(), kQueryRadius));
  }

 private:
  Ref<CharacterController> controller;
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

void PhysicsStep_Engine(benchmark::State& state) {
  testing::HarnessOptions options;
  options.frameSeconds = kStep;
  testing::Harness harness(options);
  harness.RegisterScene(0, BuildArena);
  harness.LoadScene(0);
  harness.Step(50);
  for (auto _ : state) harness.Step();
  state.SetLabel("300 tiles, 30 characters: 30 moves, 30 sphere queries, one step");
}
BENCHMARK(PhysicsStep_Engine)->Unit(benchmark::kMicrosecond);

// ---- The same on bare Bullet.
//
// A bare Bullet program with walking characters keeps their capsules in the world as kinematic
// bodies (so that balls bounce off them) and moves them itself. The fair equivalent of the engine's
// Move is the same collide-and-slide, so it is ported here step for step: out of overlaps with
// contactTest (as Bullet's own kinematic character does; without it, capsules sink through the
// tiles' seams now and then and the sweeps degenerate), then convexSweepTest up by the step offset,
// sideways sliding along what it meets, down by the step and the fall plus a short ground probe, and
// setWorldTransform. What it leaves out is what only the engine does: transforms, contact messages,
// the ledge probe and the bookkeeping of components.
// Its sphere query is the broadphase box test plus a GJK distance per candidate, the cheapest exact
// test Bullet offers. Then one stepSimulation.

struct BareSweep final : btCollisionWorld::ClosestConvexResultCallback {
  BareSweep(const btCollisionObject* self, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), self(self), direction((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && ClosestConvexResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // Surfaces it is moving away from do not stop it, as in the engine.
    const btVector3 normal =
        normalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (normal.dot(direction) >= 0) return 1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  const btCollisionObject* self;
  btVector3 direction;
};

// The push that takes the capsule out of the deepest fixed shape it overlaps.
struct BareOverlap final : btCollisionWorld::ContactResultCallback {
  explicit BareOverlap(const btCollisionObject* self) : self(self) {}
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const bool selfIsA = a->getCollisionObject() == self;
    if (point.getDistance() < deepest) {
      deepest = point.getDistance();
      push = (selfIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB) * -deepest;
    }
    return 0;
  }
  const btCollisionObject* self;
  btScalar deepest = -1e-4f;
  btVector3 push{0, 0, 0};
};

// The broadphase filter the engine uses, in plain Bullet terms: the group and mask both ways, and
// never two fixed objects (tile beside tile), which nothing could feel. Without it the pair cache of
// this floor holds about 950 pairs instead of about 110, and the floor pays for the tile pairs that
// the engine never sees.
struct BareFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
      return false;
    }
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return !(a->isStaticObject() && b->isStaticObject());
  }
};

struct BareWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  BareFilter filter;
  btConvexHullShape hull;
  btCapsuleShape capsule{kRadius, kHeight - 2.0f * kRadius};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> characters;

  BareWorld() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Held by name: the points of a temporary would be gone before the loop reads them.
    const auto points = HexPrism();
    for (const Vector3& p : *points) hull.addPoint(btVector3(p.x, p.y, p.z), false);
    hull.recalcLocalAabb();
    hull.setMargin(0.01f);
    hull.initializePolyhedralFeatures();
    for (int c = 0; c < kColumns; ++c) {
      for (int r = 0; r < kRows; ++r) {
        const Vector3 at = TileCentre(c, r);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &hull);
        info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get(), 1, -1);
      }
    }
    for (int i = 0; i < kCharacters; ++i) {
      const Vector3 at = CharacterStart(i) + Vector3{0.0f, 1.0f, 0.0f};
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &capsule);
      info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
      bodies.push_back(std::make_unique<btRigidBody>(info));
      btRigidBody* body = bodies.back().get();
      // A body made with no mass is filed as static: a moving one is kinematic instead, as in the engine.
      body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
      // Explicit filters: the defaults would never pair a kinematic body with the static tiles.
      world.addRigidBody(body, 1, -1);
      characters.push_back(body);
    }
  }
  ~BareWorld() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }

  struct Hit {
    bool hit = false;
    float distance = 0;
    btVector3 normal{0, 1, 0};
  };
  Hit Sweep(btRigidBody& self, const btVector3& from, const btVector3& delta) {
    Hit result;
    const btScalar length = delta.length();
    if (length < 1e-6f) return result;
    BareSweep callback(&self, from, from + delta);
    world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), from + delta), callback);
    if (!callback.hasHit()) return result;
    result.hit = true;
    result.distance = callback.m_closestHitFraction * length;
    result.normal = callback.m_hitNormalWorld.normalized();
    return result;
  }

  // The engine's collide-and-slide, step for step, on Bullet types.
  void Move(btRigidBody& self, const Vector3& motion) {
    const float walkable = std::cos(kSlopeLimit * Mathf::Deg2Rad) - 1e-4f;
    btVector3 position = self.getWorldTransform().getOrigin();
    // Out of overlaps first: a sweep that starts inside a shape passes through it, and capsules
    // walking over the tiles' seams end up a hair inside now and then.
    for (int i = 0; i < 4; ++i) {
      self.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
      BareOverlap overlap(&self);
      world.contactTest(&self, overlap);
      if (overlap.push.isZero()) break;
      position += overlap.push;
    }
    const btVector3 sideways(motion.x, 0, motion.z);
    const float rise = std::max(0.0f, motion.y);
    const float fall = std::max(0.0f, -motion.y);
    const float step = sideways.length2() > 1e-12f ? kStepOffset : 0.0f;
    float stepped = 0;
    if (rise + step > 0) {
      const Hit up = Sweep(self, position, btVector3(0, rise + step, 0));
      const float travel = up.hit ? std::max(0.0f, up.distance - kSkin) : rise + step;
      position.setY(position.y() + travel);
      stepped = std::max(0.0f, travel - rise);
    }
    btVector3 rest = sideways;
    for (int i = 0; i < 4 && rest.length2() > 1e-12f; ++i) {
      const Hit hit = Sweep(self, position, rest);
      if (!hit.hit) {
        position += rest;
        break;
      }
      const btScalar length = rest.length();
      const btVector3 direction = rest / length;
      const float travel = std::max(0.0f, hit.distance - kSkin);
      position += direction * travel;
      btVector3 remaining = direction * (length - travel);
      if (hit.normal.y() >= walkable) {
        remaining -= hit.normal * remaining.dot(hit.normal);
      } else {
        btVector3 across(hit.normal.x(), 0, hit.normal.z());
        if (across.length2() < 1e-12f) break;
        across.normalize();
        remaining -= across * remaining.dot(across);
        remaining.setY(std::min(remaining.y(), btScalar(0)));
      }
      rest = remaining;
    }
    btVector3 drop(0, -(stepped + fall), 0);
    for (int i = 0; i < 3; ++i) {
      const btScalar length = drop.length();
      const bool first = i == 0;
      if (length < 1e-6f && !first) break;
      const btVector3 direction = length < 1e-6f ? btVector3(0, -1, 0) : drop / length;
      const Hit hit = Sweep(self, position, direction * (length + (first ? 2.0f * kSkin : 0.0f)));
      if (!hit.hit) {
        position += drop;
        break;
      }
      const float travel = std::clamp(hit.distance - kSkin, 0.0f, static_cast<float>(length));
      position += direction * travel;
      if (hit.normal.y() >= walkable || hit.distance - kSkin >= length) break;
      drop = direction * (length - travel);
      drop -= hit.normal * drop.dot(hit.normal);
      drop.setY(std::min(drop.y(), btScalar(0)));
    }
    self.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
    world.updateSingleAabb(&self);
  }

  // The bodies whose shape touches the sphere.
  int OverlapSphere(const btVector3& centre, float radius) {
    struct Collect final : btBroadphaseAabbCallback {
      std::vector<const btCollisionObject*> found;
      bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
      }
    } collect;
    const btVector3 reach(radius, radius, radius);
    broadphase.aabbTest(centre - reach, centre + reach, collect);
    int touching = 0;
    // The same exact narrow test as the engine's, so the ratio measures only what the engine adds.
    for (const btCollisionObject* object : collect.found) {
      if (platform::detail::SphereTouchesShape(centre, radius, *object->getCollisionShape(),
                                               object->getWorldTransform())) {
        ++touching;
      }
    }
    return touching;
  }
};

// One step of the bare half. A function of its own, as Harness::Step is for the engine's half, so
// that an instruction profile can count each step's cost by name.
[[gnu::noinline]] void StepBare(BareWorld& bare, std::vector<float>& angles) {
  for (int i = 0; i < kCharacters; ++i) {
    angles[static_cast<std::size_t>(i)] += 90.0f * kStep;
    btRigidBody& body = *bare.characters[static_cast<std::size_t>(i)];
    bare.Move(body, WalkMotion(angles[static_cast<std::size_t>(i)]));
    // At the feet, as the engine's walkers ask.
    const btVector3 feet = body.getWorldTransform().getOrigin() - btVector3(0, kHeight * 0.5f, 0);
    benchmark::DoNotOptimize(bare.OverlapSphere(feet, kQueryRadius));
  }
  bare.world.stepSimulation(kStep, 1, kStep);
}

void PhysicsStep_BareBullet(benchmark::State& state) {
  BareWorld bare;
  std::vector<float> angles;
  for (int i = 0; i < kCharacters; ++i) angles.push_back(static_cast<float>(i) * 12.0f);
  for (int i = 0; i < 50; ++i) StepBare(bare, angles);
  for (auto _ : state) StepBare(bare, angles);
  state.SetLabel("the same bodies, moves and queries on Bullet alone, one step");
}
BENCHMARK(PhysicsStep_BareBullet)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphereOverTiles(benchmark::State& state) {
  testing::Harness harness;
  harness.RegisterScene(0, BuildArena);
  harness.LoadScene(0);
  harness.Step();
  const Vector3 centre = TileCentre(7, 10);
  for (auto _ : state) benchmark::DoNotOptimize(Physics::OverlapSphere(centre, kQueryRadius));
  state.SetLabel("radius 1.5 among 300 tiles");
}
BENCHMARK(BM_OverlapSphereOverTiles)->Unit(benchmark::kMicrosecond);

// A sphere query centred on a standing character's capsule, as a character looking for what is
// around it asks: the sphere's centre is on the capsule's axis, the case that costs most when an
// exact test measures how deep the shapes overlap.
void BM_OverlapSphereAroundCharacter(benchmark::State& state) {
  testing::Harness harness;
  Transform* standing = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    BuildArena(engine);
    GameObject& character = engine.CreateGameObject("standing");
    character.transform().SetPosition(TileCentre(7, 10) + Vector3{0.0f, 0.21f, 0.0f});
    character.AddComponent<CharacterController>().SetCenter({0.0f, 1.0f, 0.0f});
    standing = &character.transform();
  });
  harness.LoadScene(0);
  harness.Step();
  const Vector3 centre = standing->position() + Vector3{0.0f, 1.0f, 0.0f};
  for (auto _ : state) benchmark::DoNotOptimize(Physics::OverlapSphere(centre, kQueryRadius));
  state.SetLabel("radius 1.5 on a character's capsule among 300 tiles");
}
BENCHMARK(BM_OverlapSphereAroundCharacter)->Unit(benchmark::kMicrosecond);

// ---- The sinking floor: 271 pillar tiles as the scene builds them, a dozen rigid-body characters
// standing on them, and `animating` tiles flattening and growing back without pause, as tiles do
// under a crowd (a dozen characters running over the floor keep about fifty moving at once). Each
// tile whose scale changed has its collider rebuilt at the new size before the step, which is what
// the figure is about.

constexpr int kFloorStanders = 12;

// Moves its tiles' roots between full and sunk height at the floor's speed, as Hex does.
class TilePump : public Behaviour {
 public:
  std::vector<Ref<Transform>> roots;
  std::vector<float> heading;  // -1 going down, +1 going up
  void Update() override {
    const float step = scenes::kHexSinkSpeed * Time::deltaTime();
    for (std::size_t i = 0; i < roots.size(); ++i) {
      Vector3 scale = roots[i]->localScale();
      scale.y = std::clamp(scale.y + heading[i] * step, 0.025f, 1.0f);
      if (scale.y == 0.025f || scale.y == 1.0f) heading[i] = -heading[i];
      roots[i]->SetLocalScale(scale);
    }
  }
};

void HexFloorStep(benchmark::State& state) {
  const auto animating = static_cast<std::size_t>(state.range(0));
  testing::HarnessOptions options;
  options.frameSeconds = kStep;
  testing::Harness harness(options);
  harness.RegisterScene(0, [&](Engine& engine) {
    const scenes::HexFloor floor = scenes::BuildHexFloor(engine, {.top = 8.0f});
    auto& pump = engine.CreateGameObject("pump").AddComponent<TilePump>();
    // Tiles spread over the floor pump; the characters stand on others (every 21st from the 10th).
    const std::size_t stride = animating ? floor.tiles.size() / animating : 1;
    for (std::size_t i = 0; i < animating; ++i) {
      std::size_t at = 1 + i * stride;
      if (at >= 10 && (at - 10) % 21 == 0) ++at;
      Transform& root = *floor.tiles[at]->transform().parent();
      // Each at a height of its own, as tiles touched at different moments are: no two share a
      // collider size (which the physics would build once for both).
      root.SetLocalScale({1.0f, 0.025f + std::fmod(0.37f * static_cast<float>(i), 0.975f), 1.0f});
      pump.roots.emplace_back(&root);
      pump.heading.push_back(i % 2 ? 1.0f : -1.0f);
    }
    for (int i = 0; i < kFloorStanders; ++i) {
      const Vector3 at = floor.tiles[static_cast<std::size_t>(10 + i * 21)]->transform().position();
      GameObject& body = engine.CreateGameObject("stander");
      body.transform().SetPosition(at + Vector3{0.0f, 0.55f, 0.0f});
      body.AddComponent<CapsuleCollider>().SetRadius(0.35f);
      body.GetComponent<CapsuleCollider>()->SetHeight(1.0f);
      body.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
    }
  });
  harness.LoadScene(0);
  harness.Step(50);
  for (auto _ : state) harness.Step();
  state.SetLabel(
      fmt::format("271 tiles, {} animating, 12 bodies: one 0.02 s frame with its step", animating));
}
BENCHMARK(HexFloorStep)->Arg(0)->Arg(12)->Arg(48)->Unit(benchmark::kMicrosecond);

}  // namespace
