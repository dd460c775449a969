/*
 * Advances particles frame by frame and emits new ones at their exact moments inside the frame.
 * ParticleSimulation calls Simulate on its registered systems; that ages the living particles
 * first and then walks the emission cycles the frame covers, spawning from bursts and from a
 * running total kept for the rate. Spawn is the single way in, so the particle cap, the random
 * draws and the catching up to the frame's end happen there. Systems join the simulation in
 * OnEnable and leave it in OnDisable.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/math/mathf.h"

namespace platform {

namespace {
// Summed frame times drift by a few ulps; a moment reached "now" counts as reached, and a moment
// reached last frame is not reached again.
constexpr double kTimeSlack = 1e-7;
// Ages are floats summed frame by frame; ten microseconds is far below any frame and above their drift.
constexpr float kLifeSlack = 1e-5f;
// The rate's running total may land a hair under a whole particle after many frames.
constexpr double kCountSlack = 1e-6;
constexpr double kGravity = 9.81;
// A looping cycle far shorter than a frame would otherwise spin here for a long time.
constexpr int kMaxCyclesPerFrame = 64;

// Bits of reported_, so the values must stay distinct powers of two.
enum Problem : std::uint32_t { kBadDuration = 1, kBadRate = 2, kBadShape = 4 };
}  // namespace

// ---------------------------------------------------------------- control

void ParticleSystem::Play() {
  if (emitting_) return;
  emitting_ = true;
  // Lets a burst at time 0 fire, which the strict comparison in EmitDuring would otherwise skip.
  cycleFresh_ = true;
  cycleTime_ = 0;
  delayLeft_ = std::max(0.0f, main.startDelay);
  owed_ = 0;
}

void ParticleSystem::Stop() {
  emitting_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  // A lateness of 0 means born at this very moment. The particle cap still applies, and a negative
  // count emits nothing.
  for (int i = 0; i < count; ++i) Spawn(0);
}

void ParticleSystem::OnEnable() {
  engine().GetOrAddSystem<ParticleSimulation>().Register(*this);
  if (main.playOnAwake) {
    Clear();
    // Play returns early while emitting, and OnDisable leaves the flag set, so it must be reset
    // for a real restart.
    emitting_ = false;
    Play();
  }
}

void ParticleSystem::OnDisable() {
  if (ParticleSimulation* simulation = engine().GetSystem<ParticleSimulation>())
    simulation->Unregister(*this);
}

void ParticleSystem::OnDestroy() {
  // Leaving twice is harmless: Unregister finds nothing the second time.
  OnDisable();
}

void ParticleSystem::ReportOnce(std::uint32_t problem, const char* text) {
  if (reported_ & problem) return;
  reported_ |= problem;
  engine().log().Error(fmt::format("ParticleSystem on \"{}\": {}", gameObject().name(), text));
}

// ---------------------------------------------------------------- simulation

void ParticleSystem::Simulate(double deltaTime) {
  // Ageing comes first because Spawn already advances a new particle to the end of the frame; the
  // other order would age it by a whole step more.
  AgeParticles(deltaTime);
  EmitDuring(deltaTime);
}

void ParticleSystem::Move(Particle& p, float seconds) const {
  // The mean of the velocities before and after: exact under constant gravity, whatever the frame time.
  const Vector3 before = p.velocity;
  // From rest with a modifier of 1, 0.1 s gives a velocity of -0.981 and a drop of 0.049, which is
  // half of 9.81 * 0.1².
  p.velocity.y -= static_cast<float>(kGravity * main.gravityModifier) * seconds;
  p.position += (before + p.velocity) * (0.5f * seconds);
}

void ParticleSystem::AgeParticles(double dt) {
  const auto step = static_cast<float>(dt);
  for (Particle& p : particles_) {
    p.age += step;
    Move(p, step);
    Shade(p);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age + kLifeSlack >= p.lifetime; });
}

void ParticleSystem::EmitDuring(double dt) {
  if (!emitting_) return;
  double remaining = dt;  // from the moment being simulated to the end of the frame
  if (delayLeft_ > 0) {
    // A delay ending inside the frame leaves the rest for emission: 0.03 s left in a 0.1 s frame
    // gives 0.07 s.
    if (delayLeft_ > remaining + kTimeSlack) {
      delayLeft_ -= remaining;
      return;
    }
    remaining = std::max(0.0, remaining - delayLeft_);
    delayLeft_ = 0;
  }
  double duration = main.duration;
  // Written as a negation so that NaN is caught too; the same goes for the rate below.
  if (!(duration > 0)) {
    ReportOnce(kBadDuration, "duration must be above 0; a cycle lasts one frame");
    duration = std::max(dt, 1e-3);
  }
  double rate = emission.rateOverTime;
  if (!(rate >= 0)) {
    ReportOnce(kBadRate, "rate over time is below 0; it emits by bursts only");
    rate = 0;
  }

  // One pass for each cycle the frame touches. With duration 1, cycle time 0.9 and a frame of
  // 0.25, the first pass covers 0.9 to 1 and the second 0 to 0.15.
  for (int cycle = 0; cycle < kMaxCyclesPerFrame; ++cycle) {
    const double start = cycleTime_;
    const double end = std::min(start + remaining, duration);
    const double span = std::max(0.0, end - start);
    // Turns a moment of this cycle into seconds before the end of the frame, the age a particle
    // born then must have.
    auto latenessAt = [&](double at) { return std::clamp(remaining - (at - start), 0.0, remaining); };

    for (const ParticleBurst& burst : emission.bursts) {
      const double at = burst.time;
      // The start of a span counts only in a fresh cycle, as the previous frame already fired what
      // lay on its end. A burst timed past the duration does not fire.
      const bool ahead = cycleFresh_ ? at + kTimeSlack >= start : at > start + kTimeSlack;
      if (!ahead || at > end + kTimeSlack) continue;
      for (int i = 0; i < burst.count; ++i) Spawn(latenessAt(at));
    }
    if (rate > 0 && span > 0) {
      const double before = owed_;
      owed_ += rate * span;
      // With rate 10, 0.4 owed and a span of 0.25 the total is 2.9: two particles are due, 0.06
      // and 0.16 s after the start, and 0.9 carries over.
      const double due = std::floor(owed_ + kCountSlack);
      for (double k = 1; k <= due; ++k) {
        if (particleCount() >= main.maxParticles) break;
        Spawn(latenessAt(start + (k - before) / rate));
      }
      // The whole amount is taken off even when the cap cut the loop short, so dropped particles
      // are not made up for later.
      owed_ -= due;
    }

    cycleFresh_ = false;
    cycleTime_ = end;
    remaining -= span;
    if (cycleTime_ + kTimeSlack < duration) return;
    if (!main.looping) {
      emitting_ = false;
      return;
    }
    cycleTime_ = 0;
    cycleFresh_ = true;
    // When the frame ends on the cycle's end, the new cycle stays fresh and its bursts at 0 fire
    // next frame.
    if (remaining <= kTimeSlack) return;
  }
}

float ParticleSystem::Draw(const FloatRange& range) {
  return engine().random().Range(range.min, range.max);
}

void ParticleSystem::Spawn(double lateness) {
  // Tested before any draw, so a dropped particle uses up no random numbers. The order of the
  // draws below is part of what makes runs repeat.
  if (particleCount() >= main.maxParticles) return;
  Particle p;
  p.lifetime = Draw(main.startLifetime);
  const float speed = Draw(main.startSpeed);
  p.startSize = Draw(main.startSize);
  p.startColor = main.startColor;

  RandomGenerator& random = engine().random();
  if (shape.radius < 0 || !(shape.angle >= 0 && shape.angle <= 90)) {
    ReportOnce(kBadShape,
               "the shape needs a radius of at least 0 and an angle from 0 to 90; both were clamped");
  }
  const float radius = std::max(0.0f, shape.radius);
  Vector3 localPosition;
  Vector3 localDirection;
  if (shape.type == ParticleShapeType::Sphere) {
    localDirection = random.onUnitSphere();
    // The cube root spreads positions evenly through the volume: a draw of 0.125 lands at half the
    // radius, which encloses an eighth of the sphere.
    localPosition = localDirection * (radius * std::cbrt(random.value()));
  } else {
    const Vector2 disc = random.insideUnitCircle();
    const Vector2 outwards = disc.normalized();
    // The angle grows with the distance from the centre: at 25 degrees, a point halfway out leaves
    // at 12.5.
    const float spread = Mathf::Clamp(shape.angle, 0, 90) * disc.magnitude() * Mathf::Deg2Rad;
    localPosition = {disc.x * radius, disc.y * radius, 0};
    localDirection = {std::sin(spread) * outwards.x, std::sin(spread) * outwards.y, std::cos(spread)};
  }
  const Transform& t = transform();
  p.position = t.TransformPoint(localPosition);
  // Only the rotation is applied, so the object's scale does not change the speed.
  p.velocity = t.rotation() * localDirection * speed;

  p.age = static_cast<float>(lateness);
  if (p.age + kLifeSlack >= p.lifetime) return;  // born and gone within this frame
  Move(p, p.age);
  Shade(p);
  particles_.push_back(p);
}

void ParticleSystem::Shade(Particle& p) const {
  // Computed from the start values each time, so the factors do not pile up from frame to frame.
  const float t = Mathf::Clamp01(p.normalizedAge());
  p.color = colorOverLifetime.enabled
                ? p.startColor * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, t)
                : p.startColor;
  p.size = sizeOverLifetime.enabled
               ? p.startSize * Mathf::Lerp(sizeOverLifetime.start, sizeOverLifetime.end, t)
               : p.startSize;
}

// ---------------------------------------------------------------- system

ParticleSimulation::ParticleSimulation(Engine&) {}

void ParticleSimulation::Register(ParticleSystem& system) {
  // The check keeps a system from being simulated twice a frame.
  if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void ParticleSimulation::Unregister(const ParticleSystem& system) {
  for (ParticleSystem*& s : systems_) {
    // The slot is emptied, not erased, so that indices stay put if a system leaves while Animate
    // is looping.
    if (s == &system) s = nullptr;
  }
}

int ParticleSimulation::particleCount() const {
  int count = 0;
  for (const ParticleSystem* s : systems_) {
    if (s) count += s->particleCount();
  }
  return count;
}

void ParticleSimulation::Animate(double deltaTime, double) {
  // The count is fixed up front: a system registered during the loop waits for the next frame.
  // Indexing also survives the vector growing.
  const std::size_t count = systems_.size();
  for (std::size_t i = 0; i < count; ++i) {
    ParticleSystem* s = systems_[i];
    if (s && s->isActiveAndEnabled()) s->Simulate(deltaTime);
  }
  std::erase(systems_, nullptr);
}

}  // namespace platform
