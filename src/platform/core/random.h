#pragma once
// Seedable random numbers, one generator per engine so that a run with the same seed and inputs
// repeats exactly. Integer ranges exclude their upper bound; float ranges include both ends.

#include <cstdint>

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

// PCG32 (O'Neill): small, fast, and the same sequence on every compiler and library.
class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint32_t NextU32();

  // A whole number from min to max - 1 (min when max <= min).
  int Range(int min, int max);
  // A real number from min to max, both included.
  float Range(float min, float max);
  // A real number from 0 to 1, both included.
  float value() { return Range(0.0f, 1.0f); }
  Vector3 insideUnitSphere();
  Vector2 insideUnitCircle();
  Vector3 onUnitSphere();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

// The running engine's generator, for game code.
class Random {
 public:
  static int Range(int min, int max);
  static float Range(float min, float max);
  static float value();
  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
  static Vector3 onUnitSphere();
  static void InitState(std::uint64_t seed);
};

}  // namespace platform
