#include "scenes/effects.h"

#include <array>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "content/palette.h"

using namespace platform;
namespace palette = content::palette;

namespace scenes {

namespace {

// Cones emit along the object's forward; these turn it to the sky or the ground.
const Vector3 kFacingUp{-90, 0, 0};
const Vector3 kFacingDown{90, 0, 0};

// How one system's particles look and move. Sizes are world units at birth; `sizeEnd` and `alphaEnd`
// scale them by the end of each life, and every size in between stays within 0.15 to 0.5 so that
// the smallest still reads from the game camera and the largest never hides a character.
struct Look {
  Color color;
  FloatRange lifetime;
  FloatRange speed;
  FloatRange size;
  float gravity;
  ParticleShapeType shape;
  float radius;
  float angle;
  float sizeEnd;
  float alphaEnd;
};

// One cycle of `duration` seconds; bursts only unless a rate is given.
ParticleSystem& AddParticles(GameObject& object, const Look& look, float duration, bool looping,
                             bool playOnAwake, std::vector<ParticleBurst> bursts, float rate = 0) {
  auto& particles = object.AddComponent<ParticleSystem>();
  particles.main.duration = duration;
  particles.main.looping = looping;
  particles.main.playOnAwake = playOnAwake;
  particles.main.startLifetime = look.lifetime;
  particles.main.startSpeed = look.speed;
  particles.main.startSize = look.size;
  particles.main.startColor = look.color;
  particles.main.gravityModifier = look.gravity;
  particles.main.maxParticles = 200;
  particles.emission.rateOverTime = rate;
  particles.emission.bursts = std::move(bursts);
  particles.shape.type = look.shape;
  particles.shape.radius = look.radius;
  particles.shape.angle = look.angle;
  particles.colorOverLifetime.enabled = true;
  particles.colorOverLifetime.start = Color::white();
  particles.colorOverLifetime.end = {1, 1, 1, look.alphaEnd};
  particles.sizeOverLifetime.enabled = true;
  particles.sizeOverLifetime.start = 1;
  particles.sizeOverLifetime.end = look.sizeEnd;
  return particles;
}

GameObject& Child(Engine& engine, GameObject& parent, std::string name, Vector3 euler) {
  GameObject& child = engine.CreateGameObject(std::move(name));
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalEulerAngles(euler);
  return child;
}

GameObject& Root(Engine& engine, std::string name, Vector3 euler) {
  GameObject& root = engine.CreateGameObject(std::move(name));
  root.transform().SetLocalEulerAngles(euler);
  return root;
}

const Look kDust{palette::Hex(0xE9EBEF, 0.85f), {0.4f, 0.6f}, {0.5f, 1.1f}, {0.25f, 0.38f}, -0.05f,
                 ParticleShapeType::Cone,       0.15f,        75,           1.3f,           0};
// Wide and low: the rim of the cone flies out flat, so the dust spreads as a ring.
const Look kLandDust{palette::Hex(0xF4EBDD, 0.9f), {0.35f, 0.55f}, {2.2f, 3.2f}, {0.3f, 0.45f}, 0.4f,
                     ParticleShapeType::Cone,      0.3f,           88,           0.5f,          0};
const Look kStreaks{palette::Hex(0xFFFFFF, 0.9f),
                    {0.25f, 0.45f},
                    {0.3f, 0.8f},
                    {0.2f, 0.3f},
                    0,
                    ParticleShapeType::Sphere,
                    0.45f,
                    0,
                    0.75f,
                    0};
const Look kSplash{palette::Water,          {0.8f, 1.2f}, {5.0f, 7.0f}, {0.32f, 0.5f}, 1.2f,
                   ParticleShapeType::Cone, 0.35f,        22,           0.5f,          0.2f};
const Look kDrops{palette::White,
                  {0.6f, 1.0f},
                  {3.5f, 6.0f},
                  {0.15f, 0.25f},
                  1.5f,
                  ParticleShapeType::Cone,
                  0.4f,
                  45,
                  1,
                  0.3f};
const Look kCoins{palette::CoinGold,       {0.8f, 1.1f}, {4.0f, 6.0f}, {0.3f, 0.42f}, 1.4f,
                  ParticleShapeType::Cone, 0.25f,        35,           0.9f,          0.6f};
const Look kStars{palette::Yellow,         {0.6f, 0.9f}, {2.5f, 4.0f}, {0.3f, 0.45f}, 0.7f,
                  ParticleShapeType::Cone, 0.4f,         70,           0.5f,          0};
const Look kPoof{palette::Hex(0xFFFFFF, 0.9f),
                 {0.35f, 0.5f},
                 {1.0f, 1.8f},
                 {0.3f, 0.4f},
                 -0.1f,
                 ParticleShapeType::Sphere,
                 0.3f,
                 0,
                 1.25f,
                 0};

constexpr float kConfettiSeconds = 3;
// Slow and fluttering, from a disc as wide as the island.
Look ConfettiLook(Color color) {
  return {color, {1.8f, 2.4f}, {0.5f, 1.5f}, {0.2f, 0.3f}, 0.25f, ParticleShapeType::Cone, 6, 20, 1, 0.7f};
}

}  // namespace

ParticleSystem& AddSmokePuff(Engine& engine, Transform& parent) {
  Engine::BuildScope build(engine);
  GameObject& puff = Child(engine, parent.gameObject(), "Smoke Puff", kFacingUp);
  puff.transform().SetLocalPosition({0, -0.5f, 0});
  return AddParticles(puff, kDust, 0.6f, false, false, {{0, 8}});
}

Prefab LandEffectPrefab() {
  return {"Land Effect", [](Engine& engine) -> GameObject& {
            GameObject& root = Root(engine, "Land Effect", kFacingUp);
            AddParticles(root, kLandDust, 0.6f, false, false, {{0, 14}});
            return root;
          }};
}

Prefab FlyingEffectPrefab() {
  return {"Flying Effect", [](Engine& engine) -> GameObject& {
            // Particles stay where they were emitted, so a steady stream from a falling body is a trail;
            // a few at the start of each cycle show it from the first frame of the fall.
            GameObject& root = Root(engine, "Flying Effect", Vector3::zero());
            AddParticles(root, kStreaks, 1, true, false, {{0, 3}}, 36);
            return root;
          }};
}

Prefab DeathEffectPrefab() {
  return {"Death Effect", [](Engine& engine) -> GameObject& {
            GameObject& root = Root(engine, "Death Effect", kFacingUp);
            AddParticles(root, kSplash, 1, false, true, {{0, 18}});
            AddParticles(Child(engine, root, "Drops", Vector3::zero()), kDrops, 1, false, true,
                         {{0, 14}, {0.08f, 6}});
            engine.Destroy(root, kBurstSeconds);
            return root;
          }};
}

Prefab MoneyParticlePrefab() {
  return {"Money Particle", [](Engine& engine) -> GameObject& {
            GameObject& root = Root(engine, "Money Particle", kFacingUp);
            AddParticles(root, kCoins, 1, false, true, {{0, 12}});
            return root;
          }};
}

Prefab SpawnBotEffectPrefab() {
  return {"Spawn Bot Effect", [](Engine& engine) -> GameObject& {
            GameObject& root = Root(engine, "Spawn Bot Effect", kFacingUp);
            AddParticles(root, kStars, 1, false, true, {{0, 16}});
            AddParticles(Child(engine, root, "Poof", Vector3::zero()), kPoof, 1, false, true, {{0, 10}});
            engine.Destroy(root, kBurstSeconds);
            return root;
          }};
}

GameObject& CreateConfetti(Engine& engine, Vector3 position) {
  Engine::BuildScope build(engine);
  GameObject& root = engine.CreateGameObject("Confetti");
  root.SetActive(false);
  root.transform().SetPosition(position);
  const std::array<std::pair<const char*, Color>, 5> colors{{{"Confetti Pink", palette::Pink},
                                                             {"Confetti Orange", palette::Orange},
                                                             {"Confetti Purple", palette::Purple},
                                                             {"Confetti Teal", palette::Teal},
                                                             {"Confetti Yellow", palette::Yellow}}};
  for (const auto& [name, color] : colors) {
    AddParticles(Child(engine, root, name, kFacingDown), ConfettiLook(color), kConfettiSeconds, false, true,
                 {{0, 6}}, 16);
  }
  return root;
}

}  // namespace scenes
