/*
 * Turns a 64-bit state into 32-bit draws, and those into ranges and points in a ball, in a disc or
 * on a sphere. NextU32 supplies the draws, so an extra call, or a rejected draw, shifts all later
 * results. The static functions use the current engine's generator, or one shared fallback when no
 * engine exists.
 */
#include "platform/core/random.h"

#include <cmath>

#include "platform/core/engine.h"

namespace platform {

void RandomGenerator::Seed(std::uint64_t seed) {
  state_ = 0;
  // An odd increment lets the state pass through all 2^64 values before it repeats.
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  NextU32();
}

std::uint32_t RandomGenerator::NextU32() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask keeps the left shift at 0 when rot is 0, since shifting 32 bits by 32 is undefined.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, as max - min can overflow an int. For -2 to 3 the span is 5 and the limit
  // 4294967295; a draw of 7 gives -2 + 2 = 0.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t draw;
  do {
    draw = NextU32();
  } while (draw >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float RandomGenerator::Range(float min, float max) {
  const double unit = static_cast<double>(NextU32()) / 4294967295.0;  // [0, 1] inclusive
  return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

Vector3 RandomGenerator::insideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector2 RandomGenerator::insideUnitCircle() {
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 RandomGenerator::onUnitSphere() {
  for (;;) {
    Vector3 p = insideUnitSphere();
    // Too near the centre, a point gives no dependable direction, so another is drawn.
    if (p.sqrMagnitude() > 1e-6f) return p.normalized();
  }
}

namespace {
RandomGenerator& Generator() {
  static RandomGenerator fallback;
  Engine* engine = Engine::Current();
  return engine ? engine->random() : fallback;
}
}  // namespace

int Random::Range(int min, int max) { return Generator().Range(min, max); }
float Random::Range(float min, float max) { return Generator().Range(min, max); }
float Random::value() { return Generator().value(); }
Vector3 Random::insideUnitSphere() { return Generator().insideUnitSphere(); }
Vector2 Random::insideUnitCircle() { return Generator().insideUnitCircle(); }
Vector3 Random::onUnitSphere() { return Generator().onUnitSphere(); }
void Random::InitState(std::uint64_t seed) { Generator().Seed(seed); }

}  // namespace platform
