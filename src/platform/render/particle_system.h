#pragma once
// ParticleSystem: a behaviour that emits and simulates short-lived particles on the CPU (puffs,
// stars, coins, splashes, confetti). It draws nothing: a renderer reads the live particles and
// draws them as camera-facing quads. The ParticleSimulation system advances every enabled system
// in game time in phase 7; random draws come from the engine's generator, so runs repeat exactly.
//
// Particles live in world space: once emitted they no longer follow the object. Each particle is
// emitted at its exact moment within a frame and aged from there, so counts and lifetimes do not
// depend on the frame time.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace platform {

class Engine;

// A value drawn anew for each particle, from min to max with both ends included.
struct FloatRange {
  float min = 0;
  float max = 0;
};

// `count` particles at once, `time` seconds into each cycle of the system.
struct ParticleBurst {
  float time = 0;
  int count = 0;
};

// Sphere: from anywhere inside the radius, flying outwards. Cone: from a disc of the radius facing
// the object's forward (+Z), flying forward and spreading up to `angle` degrees at the rim.
enum class ParticleShapeType { Sphere, Cone };

struct Particle {
  Vector3 position;
  Vector3 velocity;
  Color color;
  float size = 1;
  float age = 0;  // seconds
  float lifetime = 1;
  Color startColor;
  float startSize = 1;

  float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Behaviour {
 public:
  struct MainModule {
    float duration = 5;  // seconds of one emission cycle
    bool looping = true;
    float startDelay = 0;
    FloatRange startLifetime{5, 5};
    FloatRange startSpeed{5, 5};
    FloatRange startSize{1, 1};
    Color startColor = Color::white();
    float gravityModifier = 0;  // times 9.81 m/s² downwards
    int maxParticles = 1000;    // emissions beyond it are dropped
    bool playOnAwake = true;    // starts over each time the system becomes active and enabled
  };
  struct EmissionModule {
    float rateOverTime = 10;  // particles a second while emitting
    std::vector<ParticleBurst> bursts;
  };
  struct ShapeModule {
    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1;
    float angle = 25;  // cone only, degrees
  };
  // Multiplies the start colour, alpha included, from `start` at birth to `end` at death.
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Color start = Color::white();
    Color end = Color::white();
  };
  // Multiplies the start size from `start` at birth to `end` at death.
  struct SizeOverLifetimeModule {
    bool enabled = false;
    float start = 1;
    float end = 1;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;

  // Starts a new cycle (after the start delay) unless already emitting; live particles stay.
  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  // Removes every live particle; emission goes on as it was.
  void Clear();
  // Emits count particles now, whether playing or not.
  void Emit(int count);

  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // The live particles, for the renderer; oldest first.
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds into the current cycle.
  float time() const { return static_cast<float>(cycleTime_); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ParticleSimulation;
  void Simulate(double deltaTime);
  void AgeParticles(double deltaTime);
  void EmitDuring(double deltaTime);
  // One particle, emitted `lateness` seconds before the end of this frame.
  void Spawn(double lateness);
  void Move(Particle& particle, float seconds) const;
  void Shade(Particle& particle) const;
  float Draw(const FloatRange& range);
  void ReportOnce(std::uint32_t problem, const char* text);

  std::vector<Particle> particles_;
  bool emitting_ = false;
  bool cycleFresh_ = false;  // nothing of this cycle has run: bursts at its start still fire
  double cycleTime_ = 0;
  double delayLeft_ = 0;
  double owed_ = 0;  // fractional particles owed by the rate
  std::uint32_t reported_ = 0;
};

// Advances every enabled particle system on an active object in phase 7, in game time.
class ParticleSimulation final : public EngineSystem {
 public:
  explicit ParticleSimulation(Engine& engine);
  int order() const override { return static_cast<int>(SystemOrder::Particles); }
  void Animate(double deltaTime, double unscaledDeltaTime) override;

  void Register(ParticleSystem& system);
  void Unregister(const ParticleSystem& system);
  // Every registered system, in the order they were first enabled; null where one left this frame.
  const std::vector<ParticleSystem*>& systems() const { return systems_; }
  // Live particles over every registered system, for budgets and the debug overlay.
  int particleCount() const;

 private:
  std::vector<ParticleSystem*> systems_;  // null where one left during a frame
};

}  // namespace platform
