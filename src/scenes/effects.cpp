/*
 * Describes the game's particle effects as constant ParticleDefs and turns them into objects. Most
 * effects are returned as a Prefab, a name with a builder function, so nothing exists until that
 * builder runs with an engine. The smoke puff and the confetti are instead built at once, inside a
 * BuildScope of their own. Objects are turned so that their cones point up or down, and effects
 * with several looks stack further emitters as children of one root.
 */
#include "scenes/effects.h"

#include <array>
#include <string>
#include <vector>

#include "content/palette.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"
#include "scenes/scene_kit.h"

using namespace platform;
namespace palette = content::palette;

namespace scenes {

namespace {

// Cones emit along the object's forward; these turn it to the sky or the ground.
const Vector3 kFacingUp{-90, 0, 0};
const Vector3 kFacingDown{90, 0, 0};

// Attaches without keeping the world pose, so the angles are relative to the parent. A child with
// zero angles therefore emits the same way as its parent; giving it kFacingUp under a root that
// already faces up would tip its cone level.
GameObject& Child(Engine& engine, GameObject& parent, std::string name, Vector3 euler) {
  GameObject& child = engine.CreateGameObject(std::move(name));
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalEulerAngles(euler);
  return child;
}

// The root's own rotation aims the cone, so code that overwrites the rotation of an instance also
// changes where the particles fly.
GameObject& Root(Engine& engine, std::string name, Vector3 euler) {
  GameObject& root = engine.CreateGameObject(std::move(name));
  root.transform().SetLocalEulerAngles(euler);
  return root;
}

// Every size stays within 0.15 to 0.5 over a particle's life, so that the smallest still reads
// from the game camera and the largest never hides a character.
const ParticleDef kDust{.color = palette::Hex(0xE9EBEF, 0.85f),
                        .lifetime = {0.4f, 0.6f},
                        .speed = {0.5f, 1.1f},
                        .size = {0.25f, 0.38f},
                        .gravity = -0.05f,
                        .radius = 0.15f,
                        .angle = 75,
                        .sizeEnd = 1.3f,
                        .duration = 0.6f,
                        .playOnAwake = false,
                        .bursts = {{0, 8}}};
// Wide and low: the rim of the cone flies out flat, so the dust spreads as a ring.
const ParticleDef kLandDust{.color = palette::Hex(0xF4EBDD, 0.9f),
                            .lifetime = {0.35f, 0.55f},
                            .speed = {2.2f, 3.2f},
                            .size = {0.3f, 0.45f},
                            .gravity = 0.4f,
                            .radius = 0.3f,
                            .angle = 88,
                            .sizeEnd = 0.5f,
                            .duration = 0.6f,
                            .playOnAwake = false,
                            .bursts = {{0, 14}}};
// Particles stay where they were emitted, so a steady stream from a falling body is a trail; a
// few at the start of each cycle show it from the first frame of the fall.
const ParticleDef kStreaks{.color = palette::Hex(0xFFFFFF, 0.9f),
                           .lifetime = {0.25f, 0.45f},
                           .speed = {0.3f, 0.8f},
                           .size = {0.2f, 0.3f},
                           .shape = ParticleShapeType::Sphere,
                           .radius = 0.45f,
                           .angle = 0,
                           .sizeEnd = 0.75f,
                           .looping = true,
                           .playOnAwake = false,
                           .bursts = {{0, 3}},
                           .rate = 36};
// A narrow, fast column that gravity pulls back down. Particles shrink to half, so the smallest
// goes from 0.32 to 0.16 and stays above the lower size limit. Unlike the dusts and the streaks,
// it does not switch playOnAwake off.
const ParticleDef kSplash{.color = palette::Water,
                          .lifetime = {0.8f, 1.2f},
                          .speed = {5.0f, 7.0f},
                          .size = {0.32f, 0.5f},
                          .gravity = 1.2f,
                          .radius = 0.35f,
                          .angle = 22,
                          .sizeEnd = 0.5f,
                          .alphaEnd = 0.2f,
                          .bursts = {{0, 18}}};
// Thrown wider than the splash, 45 against 22 degrees, in two bursts: 14 at once and 6 more after
// 0.08 s. The smallest drop is already at the 0.15 limit, so a sizeEnd below 1 would break it.
const ParticleDef kDrops{.color = palette::White,
                         .lifetime = {0.6f, 1.0f},
                         .speed = {3.5f, 6.0f},
                         .size = {0.15f, 0.25f},
                         .gravity = 1.5f,
                         .radius = 0.4f,
                         .angle = 45,
                         .alphaEnd = 0.3f,
                         .bursts = {{0, 14}, {0.08f, 6}}};
// Coins keep nearly their full size and 0.6 of their alpha to the end, so they still read as coins
// while falling.
const ParticleDef kCoins{.color = palette::CoinGold,
                         .lifetime = {0.8f, 1.1f},
                         .speed = {4.0f, 6.0f},
                         .size = {0.3f, 0.42f},
                         .gravity = 1.4f,
                         .radius = 0.25f,
                         .angle = 35,
                         .sizeEnd = 0.9f,
                         .alphaEnd = 0.6f,
                         .bursts = {{0, 12}}};
// The smallest star ends at 0.3 * 0.5 = 0.15, exactly the lower size limit, so neither number can
// go down alone.
const ParticleDef kStars{.color = palette::Yellow,
                         .lifetime = {0.6f, 0.9f},
                         .speed = {2.5f, 4.0f},
                         .size = {0.3f, 0.45f},
                         .gravity = 0.7f,
                         .radius = 0.4f,
                         .angle = 70,
                         .sizeEnd = 0.5f,
                         .bursts = {{0, 16}}};
// Grows as it fades: the largest ends at 0.4 * 1.25 = 0.5, exactly the upper size limit. The
// slightly negative gravity lets it drift upward.
const ParticleDef kPoof{.color = palette::Hex(0xFFFFFF, 0.9f),
                        .lifetime = {0.35f, 0.5f},
                        .speed = {1.0f, 1.8f},
                        .size = {0.3f, 0.4f},
                        .gravity = -0.1f,
                        .shape = ParticleShapeType::Sphere,
                        .radius = 0.3f,
                        .angle = 0,
                        .sizeEnd = 1.25f,
                        .bursts = {{0, 10}}};

// Slow and fluttering, from a disc as wide as the island, for about three seconds.
ParticleDef Confetti(Color color) {
  // One cycle emits 6 + 16 * 3 = 54 particles of this colour. The last of them can live 2.4 s, so
  // the air clears up to 5.4 s after the start.
  return {.color = color,
          .lifetime = {1.8f, 2.4f},
          .speed = {0.5f, 1.5f},
          .size = {0.2f, 0.3f},
          .gravity = 0.25f,
          .radius = 6,
          .angle = 20,
          .alphaEnd = 0.7f,
          .duration = 3,
          .bursts = {{0, 6}},
          .rate = 16};
}

}  // namespace

// Adds the puff half a unit below the parent's origin, in the parent's own axes. kDust does not
// play on awake, so the caller starts it through the returned system.
ParticleSystem& AddSmokePuff(Engine& engine, Transform& parent) {
  Engine::BuildScope build(engine);
  GameObject& puff = Child(engine, parent.gameObject(), "Smoke Puff", kFacingUp);
  puff.transform().SetLocalPosition({0, -0.5f, 0});
  return AddParticles(puff, kDust);
}

// The builder sets no timed destruction and kLandDust waits to be played, so one instance can be
// kept and replayed.
Prefab LandEffectPrefab() {
  return {"Land Effect", [](Engine& engine) -> GameObject& {
            GameObject& root = Root(engine, "Land Effect", kFacingUp);
            AddParticles(root, kLandDust);
            return root;
          }};
}

// Needs no turning, because a sphere emits in all directions. The streaks loop, so once started
// they run until stopped.
Prefab FlyingEffectPrefab() {
  return {"Flying Effect", [](Engine& engine) -> GameObject& {
            GameObject& root = Root(engine, "Flying Effect", Vector3::zero());
            AddParticles(root, kStreaks);
            return root;
          }};
}

Prefab DeathEffectPrefab() {
  return DeathEffectPrefab(kSplash.color);
}

// Only the splash takes the given colour; the drops stay white. The changed copy is captured by
// value because the builder runs after this function has returned.
Prefab DeathEffectPrefab(Color liquid) {
  ParticleDef splash = kSplash;
  splash.color = liquid;
  return {"Death Effect", [splash](Engine& engine) -> GameObject& {
            GameObject& root = Root(engine, "Death Effect", kFacingUp);
            AddParticles(root, splash);
            AddParticles(Child(engine, root, "Drops", Vector3::zero()), kDrops);
            // Counted from the moment of building. The delay has to cover the longest splash
            // particle, 1.2 s, or the effect would vanish in mid-air.
            engine.Destroy(root, kBurstSeconds);
            return root;
          }};
}

// No timed destruction here either, so how long an instance lives is up to the code that creates
// it.
Prefab MoneyParticlePrefab() {
  return {"Money Particle", [](Engine& engine) -> GameObject& {
            GameObject& root = Root(engine, "Money Particle", kFacingUp);
            AddParticles(root, kCoins);
            return root;
          }};
}

// Stars and a white poof from the same spot. The stars live longest, up to 0.9 s, which the delay
// before destruction has to cover.
Prefab SpawnBotEffectPrefab() {
  return {"Spawn Bot Effect", [](Engine& engine) -> GameObject& {
            GameObject& root = Root(engine, "Spawn Bot Effect", kFacingUp);
            AddParticles(root, kStars);
            AddParticles(Child(engine, root, "Poof", Vector3::zero()), kPoof);
            engine.Destroy(root, kBurstSeconds);
            return root;
          }};
}

// Takes a world position and returns the confetti switched off; activating the returned root is
// what sets it going.
GameObject& CreateConfetti(Engine& engine, Vector3 position) {
  Engine::BuildScope build(engine);
  GameObject& root = engine.CreateGameObject("Confetti");
  // Switched off before any emitter is added, so that none can start while the rest are still
  // being built.
  root.SetActive(false);
  root.transform().SetPosition(position);
  const std::array<std::pair<const char*, Color>, 5> colors{{{"Confetti Pink", palette::Pink},
                                                             {"Confetti Orange", palette::Orange},
                                                             {"Confetti Purple", palette::Purple},
                                                             {"Confetti Teal", palette::Teal},
                                                             {"Confetti Yellow", palette::Yellow}}};
  // A ParticleDef has a single colour, so each colour needs an emitter of its own; together the
  // five emit 5 * 54 = 270 particles in a cycle.
  for (const auto& [name, color] : colors) {
    // The root stays unrotated and each child is turned to the ground by itself.
    AddParticles(Child(engine, root, name, kFacingDown), Confetti(color));
  }
  return root;
}

}  // namespace scenes
